/*
 * Implements the check-in window shared by period and coupon members. On its first show it centres
 * itself, runs the whole check-in once through runCheckIn at the clock's time, shows the decision
 * or reports the error, and starts a one-second timer. The timer accepts the dialog once the spin
 * box's delay has passed, and Enter or a double-click close it sooner. The shaped background and
 * its outline are painted once and shared. The sound and delay settings are read from the settings
 * file on construction and written back in the destructor.
 */
#include "checkin/uVisit.h"

#include "ui_uVisit.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "platform/Sound.h"

#include <QBitmap>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QTimer>

namespace {

// Both settings use key "0", each in its own section.
const QString kSoundSection = QStringLiteral("SOUND");
const QString kDelaySection = QStringLiteral("VISIT");
const QString kKey = QStringLiteral("0");
const QSize kPictureSize(600, 280);

// The background: a rounded panel on a key colour. The window takes the panel's shape: every
// pixel of the colour of the picture's top-left pixel is cut out. Both are made once and
// shared by every check-in window.
QImage paintBackground()
{
    // RGB32 has no alpha, so the window's outline comes from a key colour. The rounded corners
    // leave the top-left pixel in that colour.
    QImage image(kPictureSize, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    // With antialiasing off, each edge pixel is either exactly the key colour or panel colour,
    // with no blended pixels in between.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(4, 4, kPictureSize.width() - 8, kPictureSize.height() - 8), 36, 36);
    QLinearGradient g(0, 0, 0, kPictureSize.height());
    g.setColorAt(0, QColor(232, 242, 255));
    g.setColorAt(1, QColor(190, 214, 245));
    p.fillPath(panel, g);
    p.setPen(QPen(QColor(40, 80, 150), 4));
    p.drawPath(panel);
    return image;
}

const QImage &backgroundPicture()
{
    // Built on first use and then shared by every window for the rest of the process.
    static const QImage image = paintBackground();
    return image;
}

const QRegion &backgroundShape()
{
    static const QRegion shape = [] {
        const QImage &image = backgroundPicture();
        return QRegion(
            QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, 0), Qt::MaskInColor)));
    }();
    return shape;
}

void setLine(QLabel *label, const QString &text, bool red)
{
    label->setText(text);
    // The colour is set on every call, so clearing a line also puts it back to the normal colour.
    label->setStyleSheet(red ? QStringLiteral("color: rgb(220, 0, 0);")
                             : QStringLiteral("color: rgb(16, 42, 92);"));
}

} // namespace

TFrmVisit::TFrmVisit(TDm &dm, Prompter &prompter, SoundPlayer &sound, QWidget *parent)
    : TFrmVisit(dm, prompter, sound, CheckInKind::Period, parent)
{
}

TFrmVisit::TFrmVisit(TDm &dm, Prompter &prompter, SoundPlayer &sound, CheckInKind kind,
                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_ui(std::make_unique<Ui::TFrmVisit>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_sound(sound)
    , m_kind(kind)
    , m_clock(systemClock())
{
    m_ui->setupUi(this);
    // The window is fixed at the picture's 600 by 280, so the mask and the painted picture line up
    // with its own coordinates.
    setFixedSize(backgroundPicture().size());
    setMask(backgroundShape());

    {
        // one read of the file for both settings
        TIniFile ini(AppPaths::settingsFile());
        TIniBatch batch(ini);
        m_ui->chkSound->setChecked(ini.readBool(kSoundSection, kKey, false));
        // The delay is 2 seconds when the file has no value.
        m_ui->spnDelay->setValue(ini.readInteger(kDelaySection, kKey, 2));
    }

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TFrmVisit::TimerTimer);
    // The hidden edit takes focus once the decision is shown, so Return typed into it accepts the
    // dialog.
    connect(m_ui->edtHidden, &QLineEdit::returnPressed, this, &QDialog::accept);
}

TFrmVisit::~TFrmVisit()
{
    // both settings go to the file in one write
    TIniFile ini(AppPaths::settingsFile());
    TIniBatch batch(ini);
    ini.writeBool(kSoundSection, kKey, m_ui->chkSound->isChecked());
    ini.writeInteger(kDelaySection, kKey, m_ui->spnDelay->value());
}

void TFrmVisit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, and the flag limits centring and the check-in to the first
    // one.
    if (m_activated)
        return;
    centreOverOpener();
    FormActivate();
}

void TFrmVisit::centreOverOpener()
{
    QRect area;
    // The window centres over the opener's top-level frame, or over the screen's available area;
    // if neither is valid it stays where it is.
    if (QWidget *opener = parentWidget())
        area = opener->window()->frameGeometry();
    else if (QScreen *s = screen())
        area = s->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

void TFrmVisit::FormActivate()
{
    // FormActivate is public and can be called without a show, so the flag keeps it to one
    // check-in and at most one posted visit.
    if (m_activated)
        return;
    m_activated = true;
    // m_opened is both the moment of the decision and the start of the closing delay.
    m_opened = m_clock();
    setLine(m_ui->lblName, QString(), false);
    setLine(m_ui->lblMessage, QString(), false);
    setLine(m_ui->lblDate, QString(), false);
    m_ui->lblCloth->clear();

    m_run = runCheckIn(m_dm, m_kind, m_opened);
    const CheckInDecision &d = m_run.decision;
    // Errors go to the prompter and leave the three lines empty; the timer still starts, so the
    // window closes on its own.
    if (d.outcome == CheckInOutcome::DateError || d.outcome == CheckInOutcome::StoreError) {
        // nothing was recorded; the window closes after its delay as usual
        m_prompter.error(d.error);
    } else if (!m_run.posted) {
        // the admission could not be recorded: nothing of it was written
        m_prompter.error(m_run.posted.message);
    } else {
        showDecision(d);
    }
    m_ui->edtHidden->setFocus();
    m_timer->start();
}

void TFrmVisit::showDecision(const CheckInDecision &d)
{
    setLine(m_ui->lblName, d.nameLine, false);
    setLine(m_ui->lblMessage, d.messageLine, d.messageRed);
    setLine(m_ui->lblDate, d.dateLine, d.dateRed);
    // The voice plays only when the box is checked, the decision names a file, and that file
    // exists in the sound folder; a missing file stays silent.
    if (m_ui->chkSound->isChecked() && !d.voiceFile.isEmpty()) {
        const QString file = soundFile(d.voiceFile);
        if (QFileInfo(file).isFile())
            m_sound.play(file);
    }
    if (d.clothMark)
        m_ui->lblCloth->setText(QStringLiteral("대여"));
}

void TFrmVisit::TimerTimer()
{
    // With a delay of 2 and opening at 10:00:00, the tick at 10:00:02 closes the window; a delay
    // of 0 closes it at the first tick, one second after opening.
    if (m_opened.isValid() && m_opened.secsTo(m_clock()) >= m_ui->spnDelay->value()) {
        m_timer->stop();
        accept();
    }
}

void TFrmVisit::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.drawImage(0, 0, backgroundPicture());
}

void TFrmVisit::keyPressEvent(QKeyEvent *event)
{
    // Both the main Return key and the keypad Enter close the window; other keys go to QDialog, so
    // Escape still rejects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmVisit::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    accept();
}

CouponVisitWindow::CouponVisitWindow(TDm &dm, Prompter &prompter, SoundPlayer &sound,
                                     QWidget *parent)
    : TFrmVisit(dm, prompter, sound, CheckInKind::Coupon, parent)
{
    // Only the title differs here; the coupon decision comes from the kind passed to the shared
    // constructor.
    setWindowTitle(QStringLiteral("쿠폰 회원 방문체크"));
}
