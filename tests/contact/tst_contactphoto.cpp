/*
 * Tests how the text of a photo cell becomes a small JPEG, an address that is kept as it is, or a
 * reason for leaving the photo out. Helpers draw and encode images in memory, and Write puts them
 * into one temporary folder that lives as long as the test object. The data functions fill that
 * folder before their rows run; the tests then hand a cell and the folder to ReadContactPhoto and
 * look at what comes back. PhotoLeftOut is checked on the same results, as it turns them into a
 * note.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "contact/contactphoto.h"

namespace {
// An image whose top-left quarter is red and the rest blue: a turn shows.
QImage Marked(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    return image;
}

QByteArray Encoded(const QImage &image, const char *format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // A failure here means a broken test setup, for instance a missing image plugin, so the run is
    // aborted instead of failing a single check.
    if (!writer.write(image))
        qFatal("cannot write the test image");
    return bytes;
}

// A JPEG with an EXIF APP1 segment saying how the camera was held, right
// after its start marker, as cameras write it.
QByteArray WithExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    // The length is given because the literal holds zero bytes: without it the array would end
    // after "MM".
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8); // big-endian, IFD at 8
    const auto be16 = [](quint16 v) {
        QByteArray bytes(2, '\0');
        qToBigEndian(v, bytes.data());
        return bytes;
    };
    const auto be32 = [](quint32 v) {
        QByteArray bytes(4, '\0');
        qToBigEndian(v, bytes.data());
        return bytes;
    };
    tiff += be16(1);                                                        // one entry
    tiff += be16(0x0112) + be16(3) + be32(1) + be16(orientation) + be16(0); // Orientation, SHORT
    tiff += be32(0);                                                        // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment's length field counts its own two bytes but not the marker. Here the TIFF part
    // is 8 + 2 + 12 + 4 = 26 bytes, the payload 32 with its "Exif" prefix, and the length written
    // is 34.
    const QByteArray segment = QByteArray("\xff\xe1", 2) + be16(quint16(payload.size() + 2)) + payload;
    // The first two bytes are the JPEG start marker; the segment goes between them and the rest,
    // which stays unchanged.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QImage Decoded(const QByteArray &jpeg)
{
    return QImage::fromData(jpeg, "JPEG");
}

// JPEG is lossy, so pure red does not come back as exactly 255, 0, 0. The wide limits still tell
// it from the blue of Marked.
bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 180 && qBlue(pixel) < 90;
}
} // namespace

class TestContactPhoto : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void shouldReadEachFormAndKeepItSmall_data();
    void shouldReadEachFormAndKeepItSmall();
    void shouldTurnAPhotoUprightAsItsCameraSays();
    void shouldTellWhyAPhotoIsLeftOut_data();
    void shouldTellWhyAPhotoIsLeftOut();
    void shouldKeepAnAddressUnfetched();

private:
    // Returns the full path, so a caller can use it as a cell that needs no base folder. Comparing
    // the written size also catches a short write.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    }

    // Shared by the tests of this class; the folder and its files are removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
};

void TestContactPhoto::shouldReadEachFormAndKeepItSmall_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QSize>("size");
    const QByteArray png = Encoded(Marked(1600, 1200), "png");
    Write(QStringLiteral("big.png"), png);
    Write(QStringLiteral("small.bmp"), Encoded(Marked(40, 30), "bmp"));
    // Qt reads GIF but writes none: a 1 x 1 GIF as its bytes.
    Write(QStringLiteral("photo.gif"), QByteArray::fromBase64("R0lGODlhAQABAIAAAAUEBAAAACwAAAAAAQABAAACAkQBADs="));
    // Noise compresses badly: a 2000 px JPEG of it is megabytes.
    QImage noise(2000, 2000, QImage::Format_RGB32);
    // A fixed start value gives the same noise on each run, so the encoded size does not vary
    // between runs. The unsigned arithmetic wraps on overflow, which is well defined.
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed);
        }
    }
    Write(QStringLiteral("noise.jpg"), Encoded(noise, "jpeg", 100));
    // The longer side is brought to 512 and the other follows: 1200 * 512 / 1600 = 384.
    QTest::newRow("relative path, scaled to 512") << "big.png" << QSize(512, 384);
    // An image already within the limit is not enlarged.
    QTest::newRow("absolute path, small stays") << m_dir.filePath(QStringLiteral("small.bmp")) << QSize(40, 30);
    // The spaces around the name are part of the test: they must not keep the file from being
    // found.
    QTest::newRow("gif") << " photo.gif " << QSize(1, 1);
    QTest::newRow("noise within the byte limit") << "noise.jpg" << QSize(512, 512);
    QTest::newRow("data uri") << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())
                              << QSize(512, 384);
    // Here the height is the longer side: 600 becomes 512 and 300 * 512 / 600 = 256.
    QTest::newRow("bare base64") << QString::fromLatin1(Encoded(Marked(300, 600), "png").toBase64()) << QSize(256, 512);
    // As short as a path: the 1 x 1 GIF's own base64.
    QTest::newRow("bare base64 of a small icon") << "R0lGODlhAQABAIAAAAUEBAAAACwAAAAAAQABAAACAkQBADs=" << QSize(1, 1);
}

void TestContactPhoto::shouldReadEachFormAndKeepItSmall()
{
    QFETCH(QString, cell);
    QFETCH(QSize, size);
    const ContactPhoto photo = ReadContactPhoto(cell, m_dir.path());
    QVERIFY2(photo.problem.isEmpty(), qPrintable(photo.problem));
    // Whatever format went in, the result begins with the JPEG start marker.
    QVERIFY(photo.jpeg.startsWith("\xff\xd8"));
    QVERIFY(photo.jpeg.size() <= ContactPhoto::kMaxBytes);
    const QImage image = Decoded(photo.jpeg);
    QCOMPARE(image.size(), size);
    // False is the stricter argument: with it even a kept address yields a note, so an empty text
    // shows that the photo really was read.
    QVERIFY(PhotoLeftOut(photo, false).isEmpty());
}

void TestContactPhoto::shouldTurnAPhotoUprightAsItsCameraSays()
{
    // Stored as it left the sensor: 80 x 40, red at the top left. Orientation
    // 6 says the camera was turned a quarter clockwise: shown upright it is
    // 40 x 80 with the red quarter at the top right.
    const QByteArray jpeg = WithExifOrientation(Encoded(Marked(80, 40), "jpeg", 95), 6);
    // Write returns a full path, so the base folder can stay empty.
    const ContactPhoto photo = ReadContactPhoto(Write(QStringLiteral("turned.jpg"), jpeg), {});
    QVERIFY2(photo.problem.isEmpty(), qPrintable(photo.problem));
    const QImage image = Decoded(photo.jpeg);
    QCOMPARE(image.size(), QSize(40, 80));
    // The red block of 40 x 20 becomes 20 x 40 after the turn and covers x from 20 to 39 and y
    // from 0 to 39. So (35, 5) lies in it and (5, 5) in the blue; without the turn, or with one
    // the other way, these checks would fail.
    QVERIFY(IsRed(image.pixel(35, 5)));
    QVERIFY(!IsRed(image.pixel(5, 5)));
    // The written JPEG carries no orientation of its own to turn it again.
    QVERIFY(!photo.jpeg.contains("Exif"));
}

void TestContactPhoto::shouldTellWhyAPhotoIsLeftOut_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("reason");
    Write(QStringLiteral("notes.txt"), "not a picture at all");
    // Sixty bytes keep the PNG signature and header, 8 + 25 = 33 bytes, but not the whole pixel
    // data. The file thus looks like an image at first and fails only when it is decoded.
    Write(QStringLiteral("cut.png"), Encoded(Marked(200, 200), "png").left(60));
    QTest::newRow("no such file") << "missing.jpg"
                                  << "photo left out: no image file";
    QTest::newRow("not an image") << "notes.txt"
                                  << "photo left out: not an image that can be read";
    QTest::newRow("cut short") << "cut.png"
                               << "photo left out: not an image that can be read";
    QTest::newRow("data uri of no image") << "data:image/png;base64,AAAA"
                                          << "photo left out: not an image";
}

void TestContactPhoto::shouldTellWhyAPhotoIsLeftOut()
{
    QFETCH(QString, cell);
    QFETCH(QString, reason);
    const ContactPhoto photo = ReadContactPhoto(cell, m_dir.path());
    QVERIFY(photo.jpeg.isEmpty());
    // The column holds just the beginning of the note, so the text may go on after it.
    QVERIFY2(PhotoLeftOut(photo, true).startsWith(reason), qPrintable(PhotoLeftOut(photo, true)));
    QVERIFY(ReadContactPhoto(QStringLiteral("  "), m_dir.path()).problem.isEmpty()); // an empty cell: no photo, no note
}

void TestContactPhoto::shouldKeepAnAddressUnfetched()
{
    const ContactPhoto photo = ReadContactPhoto(QStringLiteral("https://photos.example/ann.jpg"), m_dir.path());
    QVERIFY(photo.jpeg.isEmpty());
    QCOMPARE(photo.url, QStringLiteral("https://photos.example/ann.jpg"));
    // The second argument decides about an address: with true it is no loss and gives no note,
    // with false the note names it.
    QVERIFY(PhotoLeftOut(photo, true).isEmpty());
    QCOMPARE(
        PhotoLeftOut(photo, false),
        QStringLiteral("photo left out: \"https://photos.example/ann.jpg\" is an address, which is never fetched"));
}

QTEST_GUILESS_MAIN(TestContactPhoto)
#include "tst_contactphoto.moc"
