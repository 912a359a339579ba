/*
 * Two Camera implementations that report through the frame, stillTaken and failed signals.
 * MediaCamera drives a real device with Qt Multimedia, linking a QCamera, a QImageCapture and a
 * QVideoSink in one capture session. TestFrameCamera draws gradient frames on a timer and records
 * each call in calls. connectDevice must succeed before formats, setFormat or takeStill do
 * anything useful. m_error holds the latest message, and stills and failures from takeStill arrive
 * later through the event loop.
 */
#include "platform/Camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDateTime>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

namespace {

const QString kNoCamera = QStringLiteral("연결된 카메라가 없습니다.");
// the live picture is shown ten times a second
constexpr qint64 kFrameMs = 100;

// Gives for example "640 x 480, 30 fps". A rate of zero or less is left out, and 'g' with 3 digits
// turns 29.97 into "30".
QString formatText(const QSize &size, double fps)
{
    QString text = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    if (fps > 0)
        text += QStringLiteral(", %1 fps").arg(fps, 0, 'g', 3);
    return text;
}

} // namespace

// ---- MediaCamera ----

MediaCamera::MediaCamera(QObject *parent)
    : Camera(parent)
{
}

MediaCamera::~MediaCamera()
{
    disconnectDevice();
}

QStringList MediaCamera::devices() const
{
    QStringList names;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    for (const QCameraDevice &d : inputs)
        names << d.description();
    return names;
}

bool MediaCamera::connectDevice(int index)
{
    // Any earlier device is released first, even when the new connection then fails.
    disconnectDevice();
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) {
        m_error = kNoCamera;
        return false;
    }
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    // An out-of-range index falls back to the default device. m_index becomes the default's place
    // in the list, or 0 if it is not listed.
    if (index >= 0 && index < inputs.size())
        device = inputs.at(index);
    m_index = int(inputs.indexOf(device));
    if (m_index < 0)
        m_index = 0;
    m_session = std::make_unique<QMediaCaptureSession>();
    m_camera = std::make_unique<QCamera>(device);
    m_capture = std::make_unique<QImageCapture>();
    m_sink = std::make_unique<QVideoSink>();
    m_session->setCamera(m_camera.get());
    m_session->setImageCapture(m_capture.get());
    m_session->setVideoOutput(m_sink.get());
    // Each frame from the sink goes to videoFrame, which limits how many are shown.
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &MediaCamera::videoFrame);
    connect(m_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString &text) {
                m_error = text;
                emit failed(text);
            });
    connect(m_capture.get(), &QImageCapture::imageCaptured, this,
            [this](int, const QImage &image) { emit stillTaken(image); });
    connect(m_capture.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString &text) {
                m_error = text;
                emit failed(text);
            });
    m_camera->start();
    // An error reported right at start tears everything down again, and isConnected then returns
    // false.
    if (m_camera->error() != QCamera::NoError) {
        m_error = m_camera->errorString();
        disconnectDevice();
        return false;
    }
    m_error.clear();
    return true;
}

void MediaCamera::disconnectDevice()
{
    if (m_camera)
        m_camera->stop();
    // The session goes before the camera, capture and sink it links.
    m_session.reset();
    m_capture.reset();
    m_camera.reset();
    m_sink.reset();
    // Cleared so a still can never come from a frame of the previous device.
    m_last = QImage();
    m_index = -1;
}

bool MediaCamera::isConnected() const
{
    return m_camera != nullptr;
}

QStringList MediaCamera::formats() const
{
    QStringList out;
    if (!m_camera)
        return out;
    const QList<QCameraFormat> all = m_camera->cameraDevice().videoFormats();
    for (const QCameraFormat &f : all)
        out << formatText(f.resolution(), f.maxFrameRate());
    return out;
}

bool MediaCamera::setFormat(int index)
{
    if (!m_camera)
        return false;
    const QList<QCameraFormat> all = m_camera->cameraDevice().videoFormats();
    if (index < 0 || index >= all.size())
        return false;
    m_camera->setCameraFormat(all.at(index));
    return true;
}

void MediaCamera::takeStill()
{
    if (m_capture && m_capture->isReadyForCapture()) {
        m_capture->capture();
        return;
    }
    // a device without a still mode: the live picture as it is now
    if (!m_last.isNull()) {
        const QImage still = m_last;
        // Emitted through the event loop, so callers get the still after takeStill returns, as
        // they do with a real capture.
        QTimer::singleShot(0, this, [this, still] { emit stillTaken(still); });
        return;
    }
    m_error = m_camera ? QStringLiteral("카메라 화면이 아직 없습니다.") : kNoCamera;
    const QString message = m_error;
    QTimer::singleShot(0, this, [this, message] { emit failed(message); });
}

void MediaCamera::videoFrame(const QVideoFrame &frame)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Frames arriving within 100 ms of the last one shown are dropped; at 30 fps roughly every
    // third frame is shown.
    if (now - m_lastShown < kFrameMs)
        return;
    m_lastShown = now;
    // Also kept as the fallback still for takeStill.
    m_last = frame.toImage();
    if (!m_last.isNull())
        emit this->frame(m_last);
}

// ---- TestFrameCamera ----

TestFrameCamera::TestFrameCamera(QObject *parent)
    : Camera(parent)
    , m_timer(std::make_unique<QTimer>())
{
    // Uses the same interval as the live picture of MediaCamera.
    m_timer->setInterval(int(kFrameMs));
    connect(m_timer.get(), &QTimer::timeout, this, &TestFrameCamera::nextFrame);
}

TestFrameCamera::~TestFrameCamera() = default;

QRgb TestFrameCamera::gradientAt(int x, int y, const QSize &size)
{
    // Red grows from left to right and green from top to bottom, with blue fixed at 96. Dividing
    // by size minus one gives the last column 255; for example, at 640 wide, x=639 gives
    // 639*255/639. qMax avoids dividing by zero at one pixel.
    const int w = qMax(1, size.width() - 1);
    const int h = qMax(1, size.height() - 1);
    return qRgb(x * 255 / w, y * 255 / h, 96);
}

QImage TestFrameCamera::picture(int n) const
{
    // A source set by the caller replaces the gradient and receives the frame number.
    if (source)
        return source(n);
    // A format index outside sizes gives 640 x 480.
    const QSize size = sizes.value(m_format, QSize(640, 480));
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = gradientAt(x, y, size);
    }
    return image;
}

bool TestFrameCamera::connectDevice(int index)
{
    calls << QStringLiteral("connect %1").arg(index);
    if (deviceNames.isEmpty()) {
        m_error = kNoCamera;
        return false;
    }
    // An out-of-range index selects the first device, and frame numbers start again at zero.
    m_index = index >= 0 && index < deviceNames.size() ? index : 0;
    m_frames = 0;
    m_timer->start();
    m_error.clear();
    return true;
}

void TestFrameCamera::disconnectDevice()
{
    // Disconnecting while not connected does nothing and is not recorded in calls.
    if (m_index < 0)
        return;
    calls << QStringLiteral("disconnect");
    m_timer->stop();
    m_index = -1;
}

QStringList TestFrameCamera::formats() const
{
    QStringList out;
    if (m_index < 0)
        return out;
    for (const QSize &s : sizes)
        out << formatText(s, 10);
    return out;
}

bool TestFrameCamera::setFormat(int index)
{
    // A refused format is not recorded in calls.
    if (m_index < 0 || index < 0 || index >= sizes.size())
        return false;
    calls << QStringLiteral("format %1").arg(index);
    m_format = index;
    return true;
}

void TestFrameCamera::takeStill()
{
    calls << QStringLiteral("still");
    if (m_index < 0) {
        m_error = kNoCamera;
        // m_error is read when the signal is delivered, not when it is queued.
        QTimer::singleShot(0, this, [this] { emit failed(m_error); });
        return;
    }
    // Takes the current frame number without advancing it.
    const QImage still = picture(m_frames);
    // a real camera answers later, never inside the call
    QTimer::singleShot(0, this, [this, still] { emit stillTaken(still); });
}

void TestFrameCamera::nextFrame()
{
    // The frame is drawn for the current number, and the counter then moves on.
    emit frame(picture(m_frames++));
}
