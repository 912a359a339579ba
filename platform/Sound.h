#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// Voice messages: a wave file played without waiting for it to end. A new playback replaces
// one still playing. A missing file, or no sound device, is skipped silently.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // the absolute path of a wave file
    virtual void play(const QString &filePath) = 0;
};

// The real player (Qt Multimedia).
class MediaSoundPlayer : public SoundPlayer
{
public:
    MediaSoundPlayer();
    ~MediaSoundPlayer() override;
    void play(const QString &filePath) override;

private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
};

// Plays nothing and remembers what it was asked to play (tests, and machines without sound).
class RecordingSoundPlayer : public SoundPlayer
{
public:
    void play(const QString &filePath) override { played << filePath; }
    QStringList played;
};

// The folder of the voice files: "sound" in the program folder.
QString soundFolder();
// A voice file of that folder by name ("OK.wav").
QString soundFile(const QString &name);
