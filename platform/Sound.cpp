/*
 * Plays voice files through Qt Multimedia. The player and audio output are created on first use
 * and reused, and each call stops the current sound before setting the new source. The free
 * functions build paths inside the program's "sound" folder.
 */
#include "platform/Sound.h"

#include "base/AppPaths.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

MediaSoundPlayer::MediaSoundPlayer() = default;

MediaSoundPlayer::~MediaSoundPlayer()
{
    if (m_player)
        m_player->stop();
}

void MediaSoundPlayer::play(const QString &filePath)
{
    if (!QFileInfo(filePath).isFile())
        return;
    // made on first use: a desk that never plays a voice never opens the audio system
    if (!m_player) {
        m_player = std::make_unique<QMediaPlayer>();
        m_output = std::make_unique<QAudioOutput>();
        m_player->setAudioOutput(m_output.get());
    }
    // Stopping first makes a new request replace whatever is still playing instead of queuing
    // behind it.
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
    m_player->play();
}

QString soundFolder()
{
    return AppPaths::inProgram(QStringLiteral("sound"));
}

QString soundFile(const QString &name)
{
    return AppPaths::inProgram(QStringLiteral("sound/") + name);
}
