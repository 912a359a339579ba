/*
 * Starts from a drawn 420×220 pixmap with the program name in bold white. It swaps in
 * pic/splash.jpg from the program folder when that file exists and loads.
 */
#include "app/uSplash.h"

#include "base/AppPaths.h"

#include <QFileInfo>
#include <QPainter>

namespace {
QPixmap builtInPicture()
{
    QPixmap pix(420, 220);
    pix.fill(QColor(0x2d, 0x5d, 0x8c));
    QPainter p(&pix);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pix.rect(), Qt::AlignCenter, QStringLiteral("Fitmora+"));
    return pix;
}
} // namespace

TFrmSplash::TFrmSplash()
    : QSplashScreen(builtInPicture())
{
    const QString file = AppPaths::inProgram(QStringLiteral("pic/splash.jpg"));
    if (QFileInfo::exists(file)) {
        QPixmap pix(file);
        // A file that exists but fails to load keeps the drawn picture.
        if (!pix.isNull())
            setPixmap(pix);
    }
}
