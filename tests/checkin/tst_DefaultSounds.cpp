// The voice of the check-in windows before any voice file is downloaded: the build makes a
// tone for every voice file the check-in names, in the "sound" folder beside the program.
#include <QFile>
#include <QTest>
#include <QtEndian>

namespace {

struct Wave
{
    bool ok = false;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    QByteArray samples;
    double seconds() const
    {
        return rate > 0 && channels > 0 && bits > 0
                   ? double(samples.size()) / (rate * channels * (bits / 8))
                   : 0;
    }
    int peak() const
    {
        int peak = 0;
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2)
            peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(samples.constData() + i))));
        return peak;
    }
};

// a RIFF wave file: its format chunk and its samples
Wave readWave(const QString &file)
{
    Wave w;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QByteArray all = f.readAll();
    if (all.size() < 12 || all.left(4) != "RIFF" || all.mid(8, 4) != "WAVE")
        return w;
    bool format = false;
    for (qsizetype at = 12; at + 8 <= all.size();) {
        const QByteArray id = all.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(all.constData() + at + 4);
        const char *body = all.constData() + at + 8;
        if (id == "fmt " && size >= 16) {
            format = qFromLittleEndian<quint16>(body) == 1; // PCM
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = int(qFromLittleEndian<quint32>(body + 4));
            w.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            w.samples = all.mid(at + 8, size);
        }
        at += 8 + size + (size & 1);
    }
    w.ok = format && !w.samples.isEmpty();
    return w;
}

QString soundPath(const QString &name)
{
    return QStringLiteral(FIT_SOUND_DIR "/") + name;
}

} // namespace

class tst_DefaultSounds : public QObject
{
    Q_OBJECT
private slots:
    void everyVoiceHasATone_data()
    {
        QTest::addColumn<QString>("name");
        // welcome, the refusals of both check-ins, the welcome with an expired locker
        for (const char *n :
             {"OK.wav", "NO1.wav", "NO2.wav", "NO3.wav", "NO4.wav", "NO5.wav", "NO6.wav"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void everyVoiceHasATone()
    {
        QFETCH(QString, name);
        const Wave w = readWave(soundPath(name));
        QVERIFY2(w.ok, qPrintable(soundPath(name)));
        QCOMPARE(w.bits, 16);
        QCOMPARE(w.channels, 1);
        // short enough not to keep the next member waiting, long enough to be heard
        QVERIFY2(w.seconds() >= 0.2 && w.seconds() <= 1.0,
                 qPrintable(QString::number(w.seconds())));
        QVERIFY2(w.peak() > 8000, qPrintable(QString::number(w.peak())));
    }

    // a welcome never sounds like a refusal, nor like the expired locker's warning
    void welcomeAndRefusalDiffer()
    {
        const Wave ok = readWave(soundPath("OK.wav"));
        const Wave refused = readWave(soundPath("NO3.wav"));
        const Wave locker = readWave(soundPath("NO6.wav"));
        QVERIFY(ok.ok && refused.ok && locker.ok);
        QVERIFY(ok.samples != refused.samples);
        QVERIFY(ok.samples != locker.samples);
        QVERIFY(refused.samples != locker.samples);
    }
};

QTEST_GUILESS_MAIN(tst_DefaultSounds)
#include "tst_DefaultSounds.moc"
