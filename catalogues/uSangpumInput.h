#pragma once

#include <QDialog>

#include <memory>

class FieldBinder;
class Prompter;
class TDm;

namespace Ui {
class TFrmSangpumInput;
}

// One product, on the row of DbSangMast being added or edited.
class TFrmSangpumInput : public QDialog
{
    Q_OBJECT
public:
    TFrmSangpumInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmSangpumInput() override;

    Ui::TFrmSangpumInput *ui() const { return m_ui.get(); }
    void btnOkClick();
    void done(int result) override;

private:
    std::unique_ptr<Ui::TFrmSangpumInput> m_ui;
    std::unique_ptr<FieldBinder> m_binder;
    TDm &m_dm;
    Prompter &m_prompter;
};
