/*
 * Binds dialog widgets to fields of a TTable's current row through a list of Binding records.
 * load() fills each editor via loadOne and remembers editorValue as the binding's shown text.
 * store() and storeOne() go through storeBinding, which compares that text again and writes only
 * changed editors, or all of them in insert state. Each widget kind is recognised with
 * qobject_cast, and number fields are parsed by AmountValue.
 */
#include "uicommon/FieldBinder.h"

#include "base/Cp949.h"
#include "base/Routines.h"
#include "data/TTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

void FieldBinder::bind(QWidget *editor, const QString &field)
{
    // The shown text stays empty until load(). Duplicate bindings are kept; editorOf, changed and
    // storeOne use the first match.
    m_bindings.append(Binding{editor, field, {}, {}, false});
    if (auto *le = qobject_cast<QLineEdit *>(editor)) {
        const TFieldInfo *f = m_table->fieldInfo(field);
        // the store cuts by CP949 bytes; this keeps typing from running far past it
        if (f && f->type == Schema::FieldType::Alpha && f->size > 0)
            le->setMaxLength(f->size);
    }
}

void FieldBinder::bindCheck(QWidget *checkBox, const QString &field, const QString &on,
                            const QString &off)
{
    m_bindings.append(Binding{checkBox, field, on, off, true});
}

QWidget *FieldBinder::editorOf(const QString &field) const
{
    for (const Binding &b : m_bindings)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.editor;
    return nullptr;
}

void FieldBinder::loadOne(const Binding &b)
{
    QWidget *w = b.editor;
    if (!w)
        return;
    const TFieldInfo *f = m_table->fieldInfo(b.field);
    // Only Number fields show in the money format; Integer fields load as the table's text, though
    // store parses both as numbers.
    const bool numeric = f && (f->type == Schema::FieldType::Number);
    QString text = m_table->text(b.field);
    // A null number shows the table's text for the field.
    if (numeric && !m_table->isNull(b.field))
        text = MoneyText(m_table->num(b.field));
    if (auto *le = qobject_cast<QLineEdit *>(w)) {
        le->setText(text);
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (cb->isEditable()) {
            cb->setEditText(text);
        } else {
            // Text missing from a non-editable combo gives index -1, which leaves no item
            // selected.
            const int i = cb->findText(text);
            cb->setCurrentIndex(i);
        }
    } else if (auto *ch = qobject_cast<QCheckBox *>(w)) {
        // With text binding, only text equal to `on` checks the box; `off`, empty or any other
        // text unchecks it.
        ch->setChecked(b.textCheck ? text == b.on : m_table->boolean(b.field));
    } else if (auto *sp = qobject_cast<QSpinBox *>(w)) {
        sp->setValue(int(m_table->integer(b.field)));
    } else if (auto *dsp = qobject_cast<QDoubleSpinBox *>(w)) {
        dsp->setValue(m_table->num(b.field));
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
        pt->setPlainText(text);
    } else if (auto *de = qobject_cast<QDateEdit *>(w)) {
        const QDate d = TextToDate(text);
        // An empty or invalid date shows today. Since shown records that, an untouched date is not
        // written unless the row is in insert state.
        de->setDate(d.isValid() ? d : QDate::currentDate());
    }
}

QString FieldBinder::editorValue(const QWidget *w)
{
    if (!w)
        return {};
    if (auto *le = qobject_cast<const QLineEdit *>(w))
        return le->text();
    if (auto *cb = qobject_cast<const QComboBox *>(w))
        return cb->currentText();
    if (auto *ch = qobject_cast<const QCheckBox *>(w))
        return ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *sp = qobject_cast<const QSpinBox *>(w))
        return QString::number(sp->value());
    // Seventeen significant digits keep any change of the double visible in the compared text.
    if (auto *dsp = qobject_cast<const QDoubleSpinBox *>(w))
        return QString::number(dsp->value(), 'g', 17);
    if (auto *pt = qobject_cast<const QPlainTextEdit *>(w))
        return pt->toPlainText();
    if (auto *de = qobject_cast<const QDateEdit *>(w))
        return DateText(de->date());
    return {};
}

void FieldBinder::load()
{
    for (Binding &b : m_bindings) {
        loadOne(b);
        // Taken after loadOne so it is the widget's own rendering, money format included, compared
        // later through the same function.
        b.shown = editorValue(b.editor);
    }
}

bool FieldBinder::changed(QWidget *editor) const
{
    for (const Binding &b : m_bindings)
        if (b.editor == editor)
            return editorValue(editor) != b.shown;
    return false;
}

bool FieldBinder::storeBinding(const Binding &b)
{
    QWidget *w = b.editor;
    // A destroyed editor counts as stored.
    if (!w)
        return true;
    // left as it was shown: the row keeps what is stored, whatever another desk put there
    if (editorValue(w) == b.shown && m_table->state() != TTable::State::Insert)
        return true;
    const TFieldInfo *f = m_table->fieldInfo(b.field);
    const bool numeric =
        f && (f->type == Schema::FieldType::Number || f->type == Schema::FieldType::Integer);
    QString text;
    if (auto *le = qobject_cast<QLineEdit *>(w)) {
        text = le->text();
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        text = cb->currentText();
    } else if (auto *ch = qobject_cast<QCheckBox *>(w)) {
        // Check boxes and spin boxes write typed values directly and skip the number parse below.
        if (b.textCheck)
            return m_table->setText(b.field, ch->isChecked() ? b.on : b.off);
        return m_table->setBoolean(b.field, ch->isChecked());
    } else if (auto *sp = qobject_cast<QSpinBox *>(w)) {
        return m_table->setInteger(b.field, sp->value());
    } else if (auto *dsp = qobject_cast<QDoubleSpinBox *>(w)) {
        return m_table->setNum(b.field, dsp->value());
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
        text = pt->toPlainText();
    } else if (auto *de = qobject_cast<QDateEdit *>(w)) {
        text = DateText(de->date());
    }
    if (numeric) {
        bool ok = false;
        const double v = AmountValue(text, &ok);
        // On failure store() stops here; bindings earlier in the list are already set in the row.
        if (!ok) {
            w->setFocus();
            return false;
        }
        // Text that passes the parse but is blank clears the field to null instead of writing a
        // number.
        return text.trimmed().isEmpty() ? m_table->clearField(b.field)
                                        : m_table->setNum(b.field, v);
    }
    // Line, combo, plain-text and date text go in as text; a date as DateText of the edit's date.
    return m_table->setText(b.field, text);
}

bool FieldBinder::store()
{
    for (const Binding &b : m_bindings)
        if (!storeBinding(b))
            return false;
    return true;
}

bool FieldBinder::storeOne(QWidget *editor)
{
    for (const Binding &b : m_bindings)
        if (b.editor == editor)
            return storeBinding(b);
    // An editor that is not bound reports success.
    return true;
}

void FieldBinder::setReadOnly(bool readOnly)
{
    for (const Binding &b : m_bindings) {
        // Line edits stay enabled but read-only; every other editor is disabled instead.
        if (auto *le = qobject_cast<QLineEdit *>(b.editor))
            le->setReadOnly(readOnly);
        else if (b.editor)
            b.editor->setEnabled(!readOnly);
    }
}
