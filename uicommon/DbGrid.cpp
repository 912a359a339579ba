/*
 * Keeps a read-only table view's current row in step with a TDataSet both ways, with m_syncing
 * stopping each direction from echoing the other. setDataSet wires the data set's currentChanged
 * and rowsReset signals to followDataSet and applyColumns, while the currentChanged override
 * pushes grid moves back through moveTo. applyColumns hides and orders columns from m_columns or
 * from each field's visible flag. Layouts persist as one comma-separated key per field in a
 * settings section, and keys other than plain navigation go first to the keyPressed signal.
 */
#include "uicommon/DbGrid.h"

#include "base/IniFile.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"

#include <QHeaderView>
#include <QKeyEvent>

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    // Tab leaves the grid for the next widget instead of walking its cells.
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

void DbGrid::setDataSet(TDataSet *dataSet, TDataSetModel *model)
{
    // Every connection from the previous data set to this grid is dropped, so the old object's
    // signals stop moving it.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    // Without a given model one is made here, parented to the grid.
    m_model = model ? model : new TDataSetModel(dataSet, this);
    setModel(m_model);
    if (m_dataSet) {
        connect(m_dataSet, &TDataSet::currentChanged, this, &DbGrid::followDataSet);
        // After a reset the columns are hidden and ordered again and the grid re-finds the data
        // set's current row.
        connect(m_dataSet, &TDataSet::rowsReset, this, [this] {
            applyColumns();
            followDataSet();
        });
    }
    // Also runs when dataSet is null; both calls then return at once.
    applyColumns();
    followDataSet();
}

void DbGrid::setColumns(const QStringList &fields)
{
    m_columns = fields;
    applyColumns();
}

void DbGrid::applyColumns()
{
    if (!m_dataSet || !m_model)
        return;
    const auto &fields = m_dataSet->fields();
    QHeaderView *h = horizontalHeader();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < fields.size(); ++i)
            setColumnHidden(i, !fields.at(i).visible);
        return;
    }
    // Every column is hidden first; each listed name is then shown and moved to the next visual
    // place, and unknown names take no place. Example: list {"B","X","A"} over fields A,B,C moves
    // B from visual 1 to 0, skips X, finds A already at 1, and leaves C hidden.
    for (int i = 0; i < fields.size(); ++i)
        setColumnHidden(i, true);
    int visual = 0;
    for (const QString &name : m_columns) {
        const int logical = m_dataSet->fieldIndex(name);
        if (logical < 0)
            continue;
        setColumnHidden(logical, false);
        const int from = h->visualIndex(logical);
        if (from != visual)
            h->moveSection(from, visual);
        ++visual;
    }
}

void DbGrid::followDataSet()
{
    // Returns while the grid itself is moving the data set, or while the data set has its controls
    // disabled.
    if (!m_dataSet || m_syncing || m_dataSet->controlsDisabled())
        return;
    const int row = m_dataSet->currentIndex();
    const QModelIndex cur = currentIndex();
    // With no current row in the data set the grid keeps its own current index.
    if (row < 0) {
        return;
    }
    if (cur.isValid() && cur.row() == row)
        return;
    // Guards the currentChanged override, which setCurrentIndex triggers, from calling moveTo back
    // into the data set.
    m_syncing = true;
    // The current column is kept when it is visible; otherwise the first visible column in visual
    // order is used, or logical 0 when none is.
    int col = cur.isValid() ? cur.column() : -1;
    if (col < 0 || isColumnHidden(col)) {
        col = 0;
        for (int v = 0; v < horizontalHeader()->count(); ++v) {
            const int logical = horizontalHeader()->logicalIndex(v);
            if (!isColumnHidden(logical)) {
                col = logical;
                break;
            }
        }
    }
    const QModelIndex target = m_model->index(row, col);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    scrollTo(target);
    m_syncing = false;
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base runs first. The guard keeps a move made by followDataSet from being sent back, and
    // during moveTo the data set's currentChanged reaches followDataSet, which returns because
    // m_syncing is set.
    QTableView::currentChanged(current, previous);
    if (m_syncing || !m_dataSet || !current.isValid())
        return;
    if (current.row() != m_dataSet->currentIndex()) {
        m_syncing = true;
        m_dataSet->moveTo(current.row());
        m_syncing = false;
    }
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Only plain, keypad or Ctrl-only navigation goes straight to the view; Shift and other
        // combinations take the signal path below.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier ||
            event->modifiers() == Qt::ControlModifier) {
            QTableView::keyPressEvent(event);
            return;
        }
        break;
    default:
        break;
    }
    // The event starts ignored so a listener must accept it to claim it. Unclaimed keys go to the
    // view, except Escape, Return and Enter, which stay ignored so Qt passes them on to the parent
    // widget.
    event->ignore();
    emit keyPressed(event);
    if (!event->isAccepted() && event->key() != Qt::Key_Escape && event->key() != Qt::Key_Return &&
        event->key() != Qt::Key_Enter)
        QTableView::keyPressEvent(event);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Emitted only when the double-click lands on a cell, not on the empty area below the rows.
    if (indexAt(event->position().toPoint()).isValid())
        emit rowActivated();
}

QString DbGrid::fieldAtColumn(int logicalColumn) const
{
    // A logical column is taken as the field's index; no data set or an out-of-range column gives
    // an empty name.
    if (!m_dataSet || logicalColumn < 0 || logicalColumn >= m_dataSet->fields().size())
        return {};
    return m_dataSet->fields().at(logicalColumn).name;
}

QString DbGrid::selectedField() const
{
    // No current index gives column -1 and so an empty name.
    return fieldAtColumn(currentIndex().column());
}

QStringList DbGrid::visibleFields() const
{
    QStringList out;
    const QHeaderView *h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!isColumnHidden(logical))
            out << fieldAtColumn(logical);
    }
    return out;
}

void DbGrid::hideSelectedColumn()
{
    const int col = currentIndex().column();
    // Column is -1 when there is no current index; nothing is hidden then.
    if (col >= 0)
        setColumnHidden(col, true);
}

void DbGrid::showAllColumns()
{
    if (!m_model)
        return;
    // Unhides every model column, including fields flagged not visible and those left out of
    // setColumns.
    for (int i = 0; i < m_model->columnCount(); ++i)
        setColumnHidden(i, false);
}

void DbGrid::setSortMarker(const QString &field, Qt::SortOrder order)
{
    // An unknown field, or no data set, removes the marker instead.
    const int logical = m_dataSet ? m_dataSet->fieldIndex(field) : -1;
    QHeaderView *h = horizontalHeader();
    if (logical < 0) {
        clearSortMarker();
        return;
    }
    // a marker only: the order of the rows is the table's, not the header's
    h->setSortIndicator(logical, order);
    h->setSortIndicatorShown(true);
}

void DbGrid::clearSortMarker()
{
    horizontalHeader()->setSortIndicatorShown(false);
    // Section -1 leaves no column marked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

QString DbGrid::layoutKey(const QString &field) const
{
    // Grids saving to the same section need different object names, or their keys collide.
    return objectName() + QLatin1Char('.') + field;
}

// One key per field, named after the grid ("DBGridCust.Gono"): "visual index,width,visible,
// sort marker" with the marker 0 (none), 1 (ascending) or 2 (descending).
void DbGrid::saveLayout(TIniFile &ini, const QString &section) const
{
    if (!m_dataSet)
        return;
    const QHeaderView *h = horizontalHeader();
    TIniBatch batch(ini);
    for (int i = 0; i < m_dataSet->fields().size(); ++i) {
        const QString field = m_dataSet->fields().at(i).name;
        int marker = 0;
        // Example: a shown field at visual 2, 80 pixels wide, marked ascending, is written
        // "2,80,1,1".
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
            marker = h->sortIndicatorOrder() == Qt::AscendingOrder ? 1 : 2;
        ini.writeString(section, layoutKey(field),
                        QStringLiteral("%1,%2,%3,%4")
                            .arg(h->visualIndex(i))
                            .arg(columnWidth(i))
                            .arg(isColumnHidden(i) ? 0 : 1)
                            .arg(marker));
        // the bare field name of earlier builds is read once and then goes
        if (ini.valueExists(section, field))
            ini.deleteKey(section, field);
    }
}

bool DbGrid::restoreLayout(const TIniFile &ini, const QString &section)
{
    if (!m_dataSet)
        return false;
    TIniBatch batch(ini); // the file is read once, not once per column
    // A missing section returns false and leaves the current layout untouched.
    if (!ini.sectionExists(section))
        return false;
    QHeaderView *h = horizontalHeader();
    QList<QPair<int, int>> order; // visual, logical
    int markerSection = -1;
    Qt::SortOrder markerOrder = Qt::AscendingOrder;
    for (int i = 0; i < m_dataSet->fields().size(); ++i) {
        const QString field = m_dataSet->fields().at(i).name;
        QString v = ini.readString(section, layoutKey(field));
        if (v.isEmpty())
            v = ini.readString(section, field); // written by an earlier build
        const QStringList parts = v.split(QLatin1Char(','));
        // A missing key reads as an empty string, which splits into one part; such fields keep
        // their current width, visibility and place.
        if (parts.size() < 3)
            continue;
        const int width = parts.at(1).toInt();
        // A width of 0 or unparseable text keeps the current width.
        if (width > 0)
            setColumnWidth(i, width);
        // Only the exact text "0" hides; any other value shows the column.
        setColumnHidden(i, parts.at(2) == QLatin1String("0"));
        order.append({parts.at(0).toInt(), i});
        // Three-part entries carry no marker. When several fields hold one, the last field's wins.
        const int marker = parts.size() > 3 ? parts.at(3).toInt() : 0;
        if (marker == 1 || marker == 2) {
            markerSection = i;
            markerOrder = marker == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
        }
    }
    // Placing fields in ascending saved position keeps earlier ones put. Example: A→2, B→0, C→1
    // from A,B,C: B moves to 0, C to 1, and A is already at 2. qBound puts a saved index beyond
    // the header's end on its last place.
    std::sort(order.begin(), order.end());
    for (const auto &o : order) {
        const int from = h->visualIndex(o.second);
        const int to = qBound(0, o.first, h->count() - 1);
        if (from != to)
            h->moveSection(from, to);
    }
    if (markerSection >= 0)
        setSortMarker(m_dataSet->fields().at(markerSection).name, markerOrder);
    else
        clearSortMarker();
    // True even when no field had a readable key.
    return true;
}
