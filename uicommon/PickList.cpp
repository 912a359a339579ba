#include "uicommon/PickList.h"

#include "data/TTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

namespace {
constexpr int kMostRowsShown = 12;
constexpr int kMostRowsMeasured = 2000;
} // namespace

PickList::PickList(QWidget *dialog)
    : DbGrid(dialog)
{
    // a window of its own: the list may reach beyond the dialog's edges, and it takes the
    // keys while it is open
    setWindowFlags(Qt::Popup);
    setFocusPolicy(Qt::ClickFocus); // never a field of the dialog's Enter order
    horizontalHeader()->setStretchLastSection(true);
    hide();
    connect(this, &DbGrid::keyPressed, this, [this](QKeyEvent *event) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            emit picked();
            break;
        case Qt::Key_Escape:
            event->accept();
            dismiss(true);
            break;
        default:
            break;
        }
    });
    connect(this, &DbGrid::rowActivated, this, &PickList::picked);
}

void PickList::popUp(QWidget *field, const QString &keyField, const QString &key)
{
    m_origin = field;
    TDataSet *set = dataSet();
    if (set && !key.isEmpty() && !keyField.isEmpty()) {
        if (auto *table = qobject_cast<TTable *>(set)) {
            table->locate(keyField, key);
        } else {
            const int col = set->fieldIndex(keyField);
            for (int row = 0; col >= 0 && row < set->recordCount(); ++row) {
                if (set->cellValue(row, col).toString() == key) {
                    set->moveTo(row);
                    break;
                }
            }
        }
    }
    fitToColumns(field);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void PickList::fitToColumns(QWidget *field)
{
    // every column as wide as its widest text over every row (a catalogue is short)
    const QHeaderView *header = horizontalHeader();
    const int rows = model() ? model()->rowCount() : 0;
    const int frame = 2 * frameWidth();
    int width = frame;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (isColumnHidden(logical))
            continue;
        int w = header->sectionSizeHint(logical);
        for (int r = 0; r < rows && r < kMostRowsMeasured; ++r)
            w = qMax(w, sizeHintForIndex(model()->index(r, logical)).width());
        w += 4; // the grid lines
        setColumnWidth(logical, w);
        width += w;
    }
    const int shown = qBound(3, rows, kMostRowsShown);
    if (rows > shown)
        width += verticalScrollBar()->sizeHint().width();
    width = qMax(width + 4, field->width());
    const int height =
        header->sizeHint().height() + shown * verticalHeader()->defaultSectionSize() + frame + 2;

    // under the field, or over it when the screen ends below; never off the screen
    QPoint at = field->mapToGlobal(QPoint(0, field->height()));
    if (const QScreen *screen = field->screen()) {
        const QRect free = screen->availableGeometry();
        width = qMin(width, free.width());
        if (at.y() + height > free.bottom())
            at.setY(qMax(free.top(), field->mapToGlobal(QPoint(0, 0)).y() - height));
        at.setX(qBound(free.left(), at.x(), free.right() - width));
    }
    setGeometry(QRect(at, QSize(width, height)));
}

void PickList::dismiss(bool backToField)
{
    hide();
    if (backToField && m_origin)
        m_origin->setFocus(Qt::PopupFocusReason);
}
