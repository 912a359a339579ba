/*
 * Binds the account chart to the entry dialogs' grid with a chooser callback, picks the income or
 * expense field from the current account's kind, and moves focus the way Tab does.
 */
#include "cashbook/AccountEntry.h"

#include "cashbook/CashBook.h"
#include "data/uDm.h"
#include "uicommon/DbGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace AccountEntry {

void showChart(DbGrid *grid, TDm &dm, std::function<void()> choose)
{
    CashBook::orderChartByCode(dm);
    grid->setDataSet(dm.DbGaejung, dm.DsGaejung);
    grid->setColumns(
        {QStringLiteral("GaejungCode"), QStringLiteral("GaejungName"), QStringLiteral("InorOut")});
    QObject::connect(grid, &DbGrid::rowActivated, grid, choose);
    // Only Return or keypad Enter with no other modifier counts; the event is accepted before
    // choose runs.
    QObject::connect(grid, &DbGrid::keyPressed, grid, [choose](QKeyEvent *event) {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & ~Qt::KeypadModifier)) {
            event->accept();
            choose();
        }
    });
}

QLineEdit *amountFieldOf(TDm &dm, QLineEdit *inpay, QLineEdit *outpay)
{
    TTable *chart = dm.DbGaejung;
    // An inactive or empty chart has no current kind, so no field.
    if (!chart->isActive() || chart->isEmpty())
        return nullptr;
    const QString kind = chart->text(QStringLiteral("InorOut"));
    if (kind == QStringLiteral("지출"))
        return outpay;
    if (kind == QStringLiteral("수입"))
        return inpay;
    return nullptr;
}

void enter(QWidget *field)
{
    field->setFocus(Qt::TabFocusReason);
}

} // namespace AccountEntry
