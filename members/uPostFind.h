#pragma once

#include "members/MemberOps.h"

#include <QDialog>

#include <memory>

class TDm;
class TQuery;
class Prompter;

namespace Ui {
class TFrmPostFind;
}

// Zip-code pick list: the zip-code rows whose district contains the typed part. Enter or a
// double-click on a row, or "선택", chooses; Esc or "취소" closes without a choice.
class TFrmPostFind : public QDialog
{
    Q_OBJECT
public:
    TFrmPostFind(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmPostFind() override;

    Ui::TFrmPostFind *ui() const { return m_ui.get(); }
    // Fills the list with the rows whose district contains the part; false only when the
    // store failed (its message shown). rowCount() tells whether anything was found.
    bool lookUp(const QString &part);
    int rowCount() const;
    // the address of the chosen row, after the dialog was accepted
    MemberOps::ZipAddress chosen() const { return m_chosen; }

    void btnSelectClick();

private:
    void gridKeyDown(QKeyEvent *event);

    std::unique_ptr<Ui::TFrmPostFind> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    std::unique_ptr<TQuery> m_query;
    MemberOps::ZipAddress m_chosen;
};
