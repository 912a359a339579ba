/*
 * Provides the birthday greeting window and the helper that shows it. The window draws its cake
 * picture in code. It closes on its button, or on a left-button release over the picture, which an
 * event filter catches. It centres itself each time it is shown. ShowBirthdayGreeting asks
 * DecideBirthdayGreeting whether to greet the current member and, if so, runs the window modally
 * with the two lines.
 */
#include "core/uMessage.h"

#include "core/BirthdayGreeting.h"
#include "data/uDm.h"
#include "ui_uMessage.h"
#include "uicommon/KeyNav.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// A birthday cake with candles, drawn so that the window needs no picture file.
QPixmap cakePicture()
{
    // Drawn on a transparent 220 by 150 pixmap; all shapes below use that coordinate space.
    QPixmap pm(220, 150);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // plate
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0xd0, 0xd8));
    p.drawEllipse(QRectF(20, 122, 180, 22));
    // two layers of cake
    const QColor sponge(0xf3, 0xc9, 0x8b);
    const QColor cream(0xff, 0xf4, 0xe8);
    p.setBrush(sponge);
    p.drawRoundedRect(QRectF(35, 88, 150, 42), 8, 8);
    p.drawRoundedRect(QRectF(55, 58, 110, 34), 8, 8);
    p.setBrush(cream);
    // The cream strips are drawn after the sponge so they lie over the top edge of each layer.
    p.drawRoundedRect(QRectF(35, 86, 150, 10), 5, 5);
    p.drawRoundedRect(QRectF(55, 56, 110, 10), 5, 5);
    // strawberries
    p.setBrush(QColor(0xd8, 0x1b, 0x3c));
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(48 + i * 25, 110), 6, 6);
    // candles with flames
    const QColor candles[] = {QColor(0x3b, 0x82, 0xf6), QColor(0x22, 0xa0, 0x44),
                              QColor(0xe1, 0x4b, 0x9b)};
    for (int i = 0; i < 3; ++i) {
        // The candles stand 30 pixels apart, at x 80, 110 and 140.
        const qreal x = 80 + i * 30;
        p.setBrush(candles[i]);
        p.drawRect(QRectF(x - 3, 30, 6, 28));
        QPainterPath flame;
        flame.moveTo(x, 12);
        flame.quadTo(x + 8, 24, x, 29);
        flame.quadTo(x - 8, 24, x, 12);
        p.setBrush(QColor(0xff, 0xa5, 0x00));
        p.drawPath(flame);
    }
    return pm;
}

} // namespace

TFrmMessage::TFrmMessage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui::TFrmMessage>())
{
    m_ui->setupUi(this);
    m_ui->imgPicture->setPixmap(cakePicture());
    m_ui->imgPicture->installEventFilter(this);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &TFrmMessage::btnCloseClick);
    KeyNav::installOnButtons(this);
}

TFrmMessage::~TFrmMessage() = default;

void TFrmMessage::setLines(const QString &line1, const QString &line2)
{
    m_ui->lblLine1->setText(line1);
    m_ui->lblLine2->setText(line2);
}

void TFrmMessage::btnCloseClick()
{
    accept();
}

bool TFrmMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->imgPicture && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        accept();
        // Returning true consumes the release, so the picture label does not handle it further.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmMessage::showEvent(QShowEvent *event)
{
    // centred over the program's windows, or on the screen when there are none
    adjustSize();
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    // A hidden parent window is passed over, falling back to the primary screen's available area.
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(event);
}

bool ShowBirthdayGreeting(TDm &dm, QWidget *parent, const QDate &today)
{
    const BirthdayGreeting g = DecideBirthdayGreeting(dm, today);
    if (!g.show)
        return false;
    TFrmMessage form(parent);
    form.setLines(g.line1, g.line2);
    form.exec();
    return true;
}
