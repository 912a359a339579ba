/*
 * Edits the one row of the DbUser table in a dialog. The constructor puts that row in insert or
 * edit state, binds ten line edits to its fields through a FieldBinder and loads them. Apply
 * copies the edits back into the row, posts it and passes the outcome to acceptPosted, with the
 * table's last error when the post fails.
 */
#include "core/uUser.h"

#include "base/OpResult.h"
#include "base/Prompter.h"
#include "data/uDm.h"
#include "ui_uUser.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

TFrmUser::TFrmUser(TDm &dm, Prompter &prompter, QWidget *parent)
    : RowEditDialog(*dm.DbUser, parent)
    , m_ui(std::make_unique<Ui::TFrmUser>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbUser))
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    TTable *user = m_dm.DbUser;
    // An empty table gets its single row appended here, so the bound edits have a row to load and
    // post.
    if (user->isEmpty())
        user->append();
    else
        user->edit();
    const struct
    {
        QLineEdit *edit;
        const char *field;
        bool korean;
    } fields[] = {{m_ui->edSangho, "Sangho", true}, {m_ui->edSaNo, "SaNo", false},
                  {m_ui->edUptae, "Uptae", true},   {m_ui->edJongmok, "Jongmok", true},
                  {m_ui->edName, "Name", true},     {m_ui->edTel, "Tel", false},
                  {m_ui->edFax, "Fax", false},      {m_ui->edPost, "Post", false},
                  {m_ui->edJuso1, "Juso1", false},  {m_ui->edJuso2, "Juso2", false}};
    for (const auto &f : fields) {
        m_binder->bind(f.edit, QString::fromLatin1(f.field));
        // Fields flagged korean leave the input method free; the others, such as Tel, Fax and
        // Post, ask for Latin input.
        f.edit->setInputMethodHints(f.korean ? Qt::ImhNone : Qt::ImhPreferLatin);
    }
    m_binder->load();
    KeyNav::install(this);
    connect(m_ui->btnApply, &QPushButton::clicked, this, &TFrmUser::btnApplyClick);
}

TFrmUser::~TFrmUser() = default;

void TFrmUser::btnApplyClick()
{
    // store must come before post, so that the typed text is in the row that post writes.
    m_binder->store();
    acceptPosted(m_dm.DbUser->post() ? OpResult::success()
                                     : OpResult::failure(m_dm.DbUser->lastError()),
                 m_prompter);
}
