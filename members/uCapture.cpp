/*
 * Provides the photo capture dialog and the still panel on which a region is marked. TFrmCapture
 * stretches each camera frame into the live label and asks the camera for a still on Capture.
 * stillTaken passes that still through a temporary bitmap and hands it, scaled to 320 x 240, to
 * StillFrame. The user drags a rectangle there, and the release orders the corners and emits
 * selectionDone, which fills the size boxes. Save stores the inside of the rectangle as the
 * current member's photo, records its path and accepts; the pop-up menu connects the camera and
 * picks a device or format.
 */
#include "members/uCapture.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "platform/Camera.h"
#include "platform/PhotoStore.h"
#include "ui_uCapture.h"
#include "uicommon/KeyNav.h"

#include <QDir>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryFile>

namespace {

// Shown when no camera is connected, and compared with the camera's error text in showLiveState so
// the same sentence is not shown twice.
const QString kNoCamera = QStringLiteral("연결된 카메라가 없습니다.");

} // namespace

// ---- StillFrame ----

StillFrame::StillFrame(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(FrameWidth, FrameHeight);
    // paintEvent fills every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StillFrame::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QSize StillFrame::selectionSize() const
{
    if (!m_selected)
        return {0, 0};
    // During a drag the corners are not ordered yet, so the size can be negative: a drag from
    // (100,80) to (60,50) gives -40 x -30. After the release orders the corners it is never
    // negative.
    return {m_second.x() - m_first.x(), m_second.y() - m_first.y()};
}

QImage StillFrame::selectedPicture() const
{
    const QSize size = selectionSize();
    // the outline is not part of the photo: one pixel off every side
    if (m_image.isNull() || size.width() - 2 < 1 || size.height() - 2 < 1)
        return {};
    return m_image.copy(m_first.x() + 1, m_first.y() + 1, size.width() - 2, size.height() - 2);
}

QPoint StillFrame::clamped(const QPoint &p) const
{
    // Keeps both corners inside the 320 x 240 frame even when the mouse is dragged outside the
    // widget.
    return {qBound(0, p.x(), FrameWidth - 1), qBound(0, p.y(), FrameHeight - 1)};
}

void StillFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // an empty frame shows as a dark panel, as the live picture does
    painter.fillRect(rect(),
                     m_image.isNull() ? QColor(Qt::darkGray) : palette().color(QPalette::Window));
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);
    if (m_selected) {
        // a dotted line that inverts the pixels under it
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // While dragging, the corners may be in any order, so the outline starts at the smaller
        // coordinates and uses absolute sizes.
        const int left = qMin(m_first.x(), m_second.x());
        const int top = qMin(m_first.y(), m_second.y());
        painter.drawRect(left, top, qAbs(m_second.x() - m_first.x()),
                         qAbs(m_second.y() - m_first.y()));
    }
}

void StillFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // A new press drops the old selection. A click without a move leaves m_selected false, so the
    // release then reports 0 x 0.
    m_selected = false;
    m_first = clamped(event->position().toPoint());
    m_second = m_first;
    update();
}

void StillFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_second = clamped(event->position().toPoint());
    m_selected = true;
    update();
}

void StillFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // Orders the corners so that first() is top-left and second() is bottom-right; selectionSize
    // and selectedPicture rely on this.
    if (m_selected) {
        const QPoint a = m_first;
        const QPoint b = m_second;
        m_first = QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y()));
        m_second = QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y()));
    }
    update();
    // Emitted on every left-button release that followed a press, whether or not anything was
    // selected.
    emit selectionDone(selectionSize());
}

// ---- TFrmCapture ----

TFrmCapture::TFrmCapture(TDm &dm, Prompter &prompter, Camera &camera, PhotoStore &photos,
                         QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmCapture>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_camera(camera)
    , m_photos(photos)
    , m_runDialog([](QDialog &d) { return d.exec(); })
{
    m_ui->setupUi(this);
    Ui::TFrmCapture &u = *m_ui;
    u.lblLive->setStyleSheet(QStringLiteral("background: black; color: white;"));
    u.lblLive->setContextMenuPolicy(Qt::CustomContextMenu);

    // the live picture's pop-up menu: the camera's own settings as far as a camera has them
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("화상 카메라 연결...."), this, &TFrmCapture::connectCamera);
    QAction *driverSettings = m_menu->addAction(QStringLiteral("드라이버 설정"));
    driverSettings->setEnabled(false); // cameras here have no settings window of their own
    m_menu->addAction(QStringLiteral("크기 및 형식..."), this, &TFrmCapture::chooseFormat);
    QAction *compression = m_menu->addAction(QStringLiteral("압축..."));
    compression->setEnabled(false); // the stills are never compressed before they are kept
    m_menu->addAction(QStringLiteral("드라이버 선택 ..."), this, &TFrmCapture::chooseDevice);
    connect(u.lblLive, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_ui->lblLive->mapToGlobal(pos)); });

    // Each live frame is stretched to 320 x 240, ignoring the aspect ratio, just as stillTaken
    // stretches the still.
    connect(&m_camera, &Camera::frame, this, [this](const QImage &image) {
        m_ui->lblLive->setPixmap(
            QPixmap::fromImage(image.scaled(StillFrame::FrameWidth, StillFrame::FrameHeight,
                                            Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    });
    connect(&m_camera, &Camera::stillTaken, this, &TFrmCapture::stillTaken);
    // A failure while a still is awaited ends the wait and is reported. Otherwise only the live
    // label is refreshed, for example when a camera is lost while idle.
    connect(&m_camera, &Camera::failed, this, [this](const QString &message) {
        if (m_grabbing) {
            m_grabbing = false;
            m_prompter.error(message);
        }
        showLiveState();
    });
    connect(u.imgStill, &StillFrame::selectionDone, this, &TFrmCapture::showSize);
    connect(u.btnCapture, &QPushButton::clicked, this, &TFrmCapture::btnCaptureClick);
    connect(u.btnSave, &QPushButton::clicked, this, &TFrmCapture::btnSaveClick);
    connect(u.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNav::install(this);
    // The member window may already have failed to connect the camera; in that case the label
    // shows why from the start.
    showLiveState();
}

TFrmCapture::~TFrmCapture()
{
    // Only a connected camera has its device index written, so an unconnected camera leaves the
    // stored CAMDRV value as it was.
    if (m_camera.isConnected()) {
        TIniFile(AppPaths::settingsFile())
            .writeInteger(QStringLiteral("CAMDRV"), QStringLiteral("0"), m_camera.deviceIndex());
        m_camera.disconnectDevice();
    }
}

StillFrame *TFrmCapture::stillFrame() const
{
    return m_ui->imgStill;
}

void TFrmCapture::showLiveState()
{
    // While a camera is connected the label shows frames from the frame handler, and no text is
    // written over them.
    if (m_camera.isConnected())
        return;
    m_ui->lblLive->clear();
    const QString why = m_camera.errorString();
    // The camera's own reason is added on a second line, unless it is empty or is the same
    // no-camera sentence.
    m_ui->lblLive->setText(why.isEmpty() || why == kNoCamera ? kNoCamera
                                                             : kNoCamera + QLatin1Char('\n') + why);
}

void TFrmCapture::showSize(const QSize &size)
{
    m_ui->edWidth->setText(QString::number(size.width()));
    m_ui->edHeight->setText(QString::number(size.height()));
}

void TFrmCapture::btnCaptureClick()
{
    if (!m_camera.isConnected()) {
        m_prompter.info(kNoCamera);
        return;
    }
    // m_grabbing marks that the next stillTaken or failed signal answers this click. A still that
    // arrives without the flag set is ignored.
    m_grabbing = true;
    m_camera.takeStill();
}

void TFrmCapture::stillTaken(const QImage &image)
{
    if (!m_grabbing)
        return;
    m_grabbing = false;
    // The still goes through a bitmap file of its own: made fresh for this grab, readable
    // only by this user, and gone once it has been read back.
    QTemporaryFile file(
        QDir(QDir::tempPath()).filePath(QStringLiteral("fitmora-still-XXXXXX.bmp")));
    if (!file.open()) {
        m_prompter.error(file.errorString());
        return;
    }
    // The flush writes the bytes out before the file is read back by name below.
    if (!image.save(&file, "BMP") || !file.flush()) {
        // A device error supplies its own message. A save that failed without a device error gets
        // the generic message with the file name.
        m_prompter.error(
            file.error() != QFileDevice::NoError
                ? file.errorString()
                : QStringLiteral("화면을 저장할 수 없습니다: %1").arg(file.fileName()));
        return;
    }
    // The still that is shown, and later saved, is the one decoded from the bitmap file, not the
    // camera's image.
    const QImage loaded(file.fileName(), "BMP");
    if (loaded.isNull()) {
        m_prompter.error(QStringLiteral("화면을 읽을 수 없습니다: %1").arg(file.fileName()));
        return;
    }
    // Converting to Format_RGB888 drops any alpha channel. The copy made in selectedPicture keeps
    // this format.
    m_ui->imgStill->setImage(loaded
                                 .scaled(StillFrame::FrameWidth, StillFrame::FrameHeight,
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB888));
    // Save becomes available once a still is shown, but it does nothing until a region of at least
    // 3 x 3 pixels has been marked.
    m_ui->btnSave->setEnabled(true);
}

void TFrmCapture::btnSaveClick()
{
    const QImage photo = m_ui->imgStill->selectedPicture();
    // With no usable selection, or no member at all, the window stays open and nothing is said.
    if (photo.isNull() || m_dm.DbGomast->isEmpty())
        return;
    const QString name = MemberOps::photoFileName(m_dm.DbGomast->text(QStringLiteral("Gono")));
    // the photo is replaced only once the new one is complete: a failure keeps the old one
    const PhotoStore::Result stored = m_photos.storeImage(photo, name);
    if (!stored.ok()) {
        m_prompter.error(stored.message);
        return;
    }
    // The record's photo path is written only after the file is stored. If writing the path fails,
    // the window stays open and the stored file is left in place.
    const OpResult r = MemberOps::setPhotoPath(m_dm, name);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}

int TFrmCapture::choose(const QString &title, const QString &label, const QStringList &items,
                        int current)
{
    if (items.isEmpty())
        return -1;
    // Each entry is prefixed with its index, as in "0: name". This way two devices with the same
    // name are still distinct entries, and the position can be found again from the chosen text.
    QStringList numbered;
    for (int i = 0; i < items.size(); ++i)
        numbered << QStringLiteral("%1: %2").arg(i).arg(items.at(i));
    QInputDialog dlg(this);
    dlg.setWindowTitle(title);
    dlg.setLabelText(label);
    dlg.setComboBoxItems(numbered);
    dlg.setComboBoxEditable(false);
    // When current is -1 (no device yet), qMax makes the first entry the preselected one.
    dlg.setTextValue(numbered.value(qMax(0, current)));
    if (m_runDialog(dlg) != QDialog::Accepted)
        return -1;
    // The chosen text is looked up again in the list; the numbering makes each entry unique.
    return int(numbered.indexOf(dlg.textValue()));
}

void TFrmCapture::connectCamera()
{
    // A connected camera is reconnected to the device it already uses. Otherwise -1 is passed to
    // connectDevice.
    if (!m_camera.connectDevice(m_camera.isConnected() ? m_camera.deviceIndex() : -1))
        m_prompter.warning(m_camera.errorString());
    showLiveState();
}

void TFrmCapture::chooseDevice()
{
    const QStringList devices = m_camera.devices();
    if (devices.isEmpty()) {
        m_prompter.info(kNoCamera);
        return;
    }
    const int index = choose(QStringLiteral("드라이버 선택"), QStringLiteral("카메라"), devices,
                             m_camera.deviceIndex());
    if (index < 0)
        return;
    if (!m_camera.connectDevice(index))
        m_prompter.warning(m_camera.errorString());
    showLiveState();
}

void TFrmCapture::chooseFormat()
{
    if (!m_camera.isConnected()) {
        m_prompter.info(kNoCamera);
        return;
    }
    const int index =
        choose(QStringLiteral("크기 및 형식"), QStringLiteral("화면 크기"), m_camera.formats(), 0);
    if (index >= 0)
        m_camera.setFormat(index);
}
