#pragma once

#include <QDialog>

#include <memory>

class FieldBinder;
class Prompter;
class TDm;

namespace Ui {
class TFrmGaejungInput;
}

// One account of the chart, on the row of DbGaejung being added or edited: OK posts it,
// Cancel (or closing the dialog) gives it up.
class TFrmGaejungInput : public QDialog
{
    Q_OBJECT
public:
    TFrmGaejungInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmGaejungInput() override;

    Ui::TFrmGaejungInput *ui() const { return m_ui.get(); }
    void btnOkClick();
    void done(int result) override;

private:
    std::unique_ptr<Ui::TFrmGaejungInput> m_ui;
    std::unique_ptr<FieldBinder> m_binder;
    TDm &m_dm;
    Prompter &m_prompter;
};
