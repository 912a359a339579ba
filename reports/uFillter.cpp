/*
 * Shows the two bound edits of a condition and returns their raw text. OK accepts and Cancel
 * rejects; no trimming or checking happens here, because MakeCondition does that for the caller.
 */
#include "reports/uFillter.h"

#include "ui_uFillter.h"
#include "uicommon/KeyNav.h"

TFrmFillter::TFrmFillter(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmFillter>())
{
    m_ui->setupUi(this);
    KeyNav::install(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmFillter::~TFrmFillter() = default;

QString TFrmFillter::startText() const
{
    return m_ui->edtStart->text();
}

QString TFrmFillter::endText() const
{
    return m_ui->edtEnd->text();
}
