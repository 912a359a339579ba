#pragma once

#include "uicommon/DialogRunner.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <memory>

class Camera;
class PhotoStore;
class Prompter;
class QMenu;
class TDm;

namespace Ui {
class TFrmCapture;
}

// The still picture of the capture window, 320 x 240 pixels, on which the part to keep is
// marked with the mouse: a dotted outline that inverts what is under it.
class StillFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FrameWidth = 320;
    static constexpr int FrameHeight = 240;

    explicit StillFrame(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    bool hasSelection() const { return m_selected; }
    // the corners, top-left and bottom-right once the button is released
    QPoint first() const { return m_first; }
    QPoint second() const { return m_second; }
    // width and height of the selection (0 x 0 without one)
    QSize selectionSize() const;
    // the inside of the selection without its 1-pixel outline; null when nothing is inside
    QImage selectedPicture() const;

    QSize sizeHint() const override { return {FrameWidth, FrameHeight}; }

signals:
    // the button was released: the size to show
    void selectionDone(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint clamped(const QPoint &p) const;

    QImage m_image;
    QPoint m_first;
    QPoint m_second;
    bool m_selected = false;
    bool m_pressed = false;
};

// The photo capture window "사진 넣기": the camera's live picture at the left, a still grabbed
// from it at the right; the part marked with the mouse becomes the current member's photo.
// The camera is connected (or not) by the member window before this window opens; when the
// window goes and the camera is connected, the device in use is kept in the settings file
// ("CAMDRV"/"0") and the camera is disconnected.
class TFrmCapture : public QDialog
{
    Q_OBJECT
public:
    TFrmCapture(TDm &dm, Prompter &prompter, Camera &camera, PhotoStore &photos,
                QWidget *parent = nullptr);
    ~TFrmCapture() override;

    Ui::TFrmCapture *ui() const { return m_ui.get(); }
    StillFrame *stillFrame() const;
    // the live picture's pop-up menu
    QMenu *cameraMenu() const { return m_menu; }
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    void btnCaptureClick();
    void btnSaveClick();
    // the pop-up menu's commands
    void connectCamera();
    void chooseDevice();
    void chooseFormat();

private:
    void stillTaken(const QImage &image);
    void showLiveState();
    void showSize(const QSize &size);
    int choose(const QString &title, const QString &label, const QStringList &items, int current);

    std::unique_ptr<Ui::TFrmCapture> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    Camera &m_camera;
    PhotoStore &m_photos;
    QMenu *m_menu = nullptr;
    DialogRunner m_runDialog;
    bool m_grabbing = false;
};
