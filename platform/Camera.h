#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QTimer;
class QVideoFrame;
class QVideoSink;

// The photo camera at the desk: a live picture and stills taken from it. Devices are chosen
// by their index in devices(); the index is what the settings keep.
class Camera : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Camera() override = default;

    // the video devices, by description, in the order their index counts
    virtual QStringList devices() const = 0;
    // Connects device `index` (a negative index: the system's default device) and starts the
    // live picture; false when there is no such camera, with the reason in errorString().
    virtual bool connectDevice(int index) = 0;
    virtual void disconnectDevice() = 0;
    virtual bool isConnected() const = 0;
    // the index of the connected device, -1 when none is
    virtual int deviceIndex() const = 0;
    // the picture formats of the connected device ("640 x 480, 30 fps") and the choice of one
    virtual QStringList formats() const = 0;
    virtual bool setFormat(int index) = 0;
    // Takes a still of the live picture; stillTaken or failed follows.
    virtual void takeStill() = 0;
    virtual QString errorString() const = 0;

signals:
    // the live picture, at most ten frames a second
    void frame(const QImage &image);
    void stillTaken(const QImage &image);
    void failed(const QString &message);
};

// A camera through Qt Multimedia.
class MediaCamera : public Camera
{
    Q_OBJECT
public:
    explicit MediaCamera(QObject *parent = nullptr);
    ~MediaCamera() override;

    QStringList devices() const override;
    bool connectDevice(int index) override;
    void disconnectDevice() override;
    bool isConnected() const override;
    int deviceIndex() const override { return m_index; }
    QStringList formats() const override;
    bool setFormat(int index) override;
    void takeStill() override;
    QString errorString() const override { return m_error; }

private:
    void videoFrame(const QVideoFrame &frame);

    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_capture;
    std::unique_ptr<QVideoSink> m_sink;
    QImage m_last;
    qint64 m_lastShown = 0;
    int m_index = -1;
    QString m_error;
};

// A camera that films a test picture: every frame is made by `source` from its frame number
// (by default a gradient whose colour tells each pixel's place), ten frames a second.
class TestFrameCamera : public Camera
{
    Q_OBJECT
public:
    explicit TestFrameCamera(QObject *parent = nullptr);
    ~TestFrameCamera() override;

    QStringList devices() const override { return deviceNames; }
    bool connectDevice(int index) override;
    void disconnectDevice() override;
    bool isConnected() const override { return m_index >= 0; }
    int deviceIndex() const override { return m_index; }
    QStringList formats() const override;
    bool setFormat(int index) override;
    void takeStill() override;
    QString errorString() const override { return m_error; }

    // the picture of frame `n`
    QImage picture(int n) const;
    // The colour of the default picture at a pixel: red counts the column, green the row
    // (scaled to 0 … 255), blue is fixed.
    static QRgb gradientAt(int x, int y, const QSize &size);

    QStringList deviceNames{QStringLiteral("테스트 카메라 0"), QStringLiteral("테스트 카메라 1")};
    QList<QSize> sizes{{640, 480}, {320, 240}};
    std::function<QImage(int n)> source;
    QStringList calls; // "connect <index>", "disconnect", "format <index>", "still"

private:
    void nextFrame();

    std::unique_ptr<QTimer> m_timer;
    int m_index = -1;
    int m_format = 0;
    int m_frames = 0;
    QString m_error;
};
