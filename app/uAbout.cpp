/*
 * Builds a frameless dialog with a version banner and then one label per line of seller contact
 * and computer details. Each of those labels is kept in m_labels in the order shown, so infoText
 * can read them back. The dialog filters the banner's events itself, and a mouse release on the
 * banner accepts, and so closes, the dialog.
 */
#include "app/uAbout.h"

#include "app/uMain.h"
#include "base/DisplayFormat.h"
#include "base/SaleInfo.h"
#include "platform/SystemInfo.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TFrmAbout::TFrmAbout(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setWindowTitle(QStringLiteral("프로그램 정보"));
    auto *layout = new QVBoxLayout(this);
    m_picture = new QLabel(QStringLiteral("Fitmora+  ") + ProgramVersionText(), this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setStyleSheet(
        QStringLiteral("font-size: 24px; font-weight: bold; color: white; background: #2d5d8c;"
                       " padding: 18px;"));
    m_picture->installEventFilter(this);
    layout->addWidget(m_picture);

    const SaleInfo seller = SaleInfo::read();
    // Each call appends a label to the layout and to m_labels. With `link` set, the label is rich
    // text and its anchor opens in the system's handler.
    auto add = [&](const QString &text, bool link = false) {
        auto *l = new QLabel(text, this);
        if (link) {
            l->setTextFormat(Qt::RichText);
            l->setOpenExternalLinks(true);
        }
        layout->addWidget(l);
        m_labels.append(l);
    };
    // The address and e-mail are HTML-escaped before going into the anchor, so markup characters
    // in the seller's data show as text.
    add(QStringLiteral("<a href=\"%1\">%1</a>").arg(seller.Home.toHtmlEscaped()), true);
    add(QStringLiteral("<a href=\"Mailto:%1\">%1</a>").arg(seller.Email.toHtmlEscaped()), true);
    add(seller.Name);
    add(seller.Tel);
    add(QStringLiteral("이 프로그램은 다음 사용자가 사용중입니다."));
    add(QStringLiteral("운영체제: ") + SystemInfo::operatingSystem());
    add(QStringLiteral("사 용 자: ") + SystemInfo::owner());
    add(QStringLiteral("회  사: ") + SystemInfo::organisation());
    add(QStringLiteral("메모리: ") +
        formatFloat(QStringLiteral("#,###"), double(SystemInfo::physicalMemoryMB())) +
        QStringLiteral(" MB"));
}

QString TFrmAbout::infoText() const
{
    QStringList lines;
    for (QLabel *l : m_labels)
        lines << (l->textFormat() == Qt::RichText
                      ? QString(l->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                      : l->text());
    return lines.join(QLatin1Char('\n'));
}

bool TFrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed, so the banner gets no click of its own.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
