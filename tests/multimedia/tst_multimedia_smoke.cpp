// QtMultimedia must play a local WAV headless: the position advances and the
// end of the media is reached.

#include "support/test_registry.h"
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

// Builds a mono 16-bit WAV in memory. At 22050 Hz and 1.2 s it makes 26460 frames, so 52920 bytes
// of samples.
QByteArray wavTone(int sampleRate, double seconds)
{
    const int frames = int(sampleRate * seconds);
    QByteArray pcm(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        // The amplitude of 8000 stays well inside the 16-bit range, so the cast cannot overflow.
        const qint16 s = qint16(8000 * std::sin(2 * M_PI * 440.0 * i / sampleRate));
        qToLittleEndian(s, pcm.data() + i * 2);
    }
    auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
    auto le16 = [](quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
    QByteArray wav;
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    wav += "RIFF" + le32(36 + pcm.size()) + "WAVE";
    wav += "fmt " + le32(16) + le16(1) + le16(1) + le32(sampleRate) + le32(sampleRate * 2) + le16(2) + le16(16);
    wav += "data" + le32(pcm.size()) + pcm;
    return wav;
}

} // namespace

// Writes a short tone to a temporary folder and plays it muted to its end.
class MultimediaSmoke : public QObject {
    Q_OBJECT
private slots:
    void playsWavToTheEnd()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tone.wav");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wavTone(22050, 1.2));
        // Closing flushes the samples to disk before the player opens the file.
        f.close();

        QMediaPlayer player;
        QAudioOutput output;
        output.setVolume(0.0);
        player.setAudioOutput(&output);
        QSignalSpy ended(&player, &QMediaPlayer::mediaStatusChanged);
        // Keeps the highest position seen, so a return to zero at the end cannot hide the
        // progress.
        qint64 maxPosition = 0;
        connect(&player, &QMediaPlayer::positionChanged, this,
                [&](qint64 p) { maxPosition = std::max(maxPosition, p); });
        player.setSource(QUrl::fromLocalFile(path));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.mediaStatus() == QMediaPlayer::EndOfMedia, 15000);
        QVERIFY2(maxPosition > 0, "the position never advanced");
        QVERIFY(player.error() == QMediaPlayer::NoError);
    }
};

ONDRIX_TEST_GUILESS_MAIN(MultimediaSmoke)
#include "tst_multimedia_smoke.moc"
