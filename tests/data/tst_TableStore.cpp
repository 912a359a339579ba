/*
 * Checks the table layer of the data module against a freshly created data folder. It covers
 * details that follow the member cursor, ordering and searching, text cut to field size, composed
 * Hangul, edit, cancel and delete, transactions with savepoints, bound parameters, large results,
 * the item model and restructuring. Each slot builds its own TestEnv, so no rows carry from one
 * test to the next. The helpers insert rows straight into the store and read a whole column back
 * as text.
 */
#include "TestData.h"
#include "TestEnv.h"

#include "data/TDataSetModel.h"
#include "data/TableDdl.h"
#include "data/uDm.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// Gubun is set for every member added here. A QVERIFY inside a void helper only returns from the
// helper, so a failure is recorded but the calling test carries on.
void addMember(TDm &dm, const QString &gono, const QString &name)
{
    QVERIFY(TestData::addMember(dm, gono, name, {{"Gubun", QString::fromUtf8("기간회원")}}));
}

// Writes with plain SQL past the Visit table object, which is why the test refreshes DbVisit
// before it first reads the visits.
void addVisit(TDm &dm, const QString &gono, const QString &date)
{
    TQuery q(dm.Database);
    q.setSql("INSERT INTO Visit (Gono, InDate, Incount) VALUES (:g, :d, 1)");
    q.setParam("g", gono);
    q.setParam("d", date);
    QVERIFY2(q.execSql(), qPrintable(q.lastError()));
}

// Reads one field of every row, in the table's current order, by looking up the field's index once
// and taking that cell from each row's values.
QStringList column(TTable *t, const QString &field)
{
    QStringList out;
    const int col = t->fieldIndex(field);
    for (int i = 0; i < t->recordCount(); ++i)
        out << t->rowValues(i).at(col).toString();
    return out;
}

} // namespace

class tst_TableStore : public QObject
{
    Q_OBJECT
private slots:
    // Visits and locker history are shown only for the member under the master cursor, and are
    // kept in date order.
    void detailsFollowTheMember()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMember(dm, "00001", "Kim");
        addMember(dm, "00002", "Lee");
        addVisit(dm, "00001", "2024-01-05");
        addVisit(dm, "00001", "2024-03-01");
        addVisit(dm, "00001", "2024-02-10");
        addVisit(dm, "00002", "2024-01-07");
        addVisit(dm, "000010", "2024-01-09"); // a number that only begins like the member's
        // Without an index the members stand in the order they were added, so first() is member
        // 00001.
        dm.DbGomast->first();
        dm.DbVisit->refresh();
        // Only the three visits of 00001 appear; the visit of 000010 is left out even though its
        // number starts with 00001.
        QCOMPARE(column(dm.DbVisit, "InDate"),
                 QStringList({"2024-03-01", "2024-02-10", "2024-01-05"})); // newest first
        // Moving the master re-filters the detail without a refresh.
        dm.DbGomast->next();
        QCOMPARE(column(dm.DbVisit, "InDate"), QStringList({"2024-01-07"}));
        // a new row of a detail gets the member's number
        QVERIFY(dm.DbVisit->append());
        // Gono is never set here; the post fills it from the member under the cursor, 00002.
        dm.DbVisit->setText("InDate", "2024-05-05");
        QVERIFY(dm.DbVisit->post());
        QCOMPARE(dm.DbVisit->text("Gono"), QStringLiteral("00002"));
        QCOMPARE(dm.DbVisit->recordCount(), 2);
        // the locker history is oldest first
        dm.DbGomast->first();
        // The dates are posted newest first, so the expected order can only come from GDate.
        for (const char *d : {"2024-04-01", "2024-01-01"}) {
            QVERIFY(dm.DbRacaUsed->append());
            dm.DbRacaUsed->setText("GDate", QString::fromLatin1(d));
            QVERIFY(dm.DbRacaUsed->post());
        }
        QCOMPARE(column(dm.DbRacaUsed, "GDate"), QStringList({"2024-01-01", "2024-04-01"}));
        // a member being added has no history yet
        QVERIFY(dm.DbGomast->append());
        QCOMPARE(dm.DbVisit->recordCount(), 0);
        dm.DbGomast->cancel();
        QCOMPARE(dm.DbVisit->recordCount(), 3);
    }

    void orderAndSearch()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMember(dm, "00003", "park");
        addMember(dm, "00001", "Kim");
        addMember(dm, "00002", "Lee");
        addMember(dm, "00002", "Lee Twin"); // the store does not keep numbers unique
        TTable *g = dm.DbGomast;
        // Before an index is chosen, rows keep their insertion order, duplicates included.
        QCOMPARE(column(g, "Gono"), QStringList({"00003", "00001", "00002", "00002"}));
        g->setIndexName("IGono");
        QCOMPARE(column(g, "Gono"), QStringList({"00001", "00002", "00002", "00003"}));
        g->setIndexFieldNames("Name");
        QCOMPARE(column(g, "Name"), QStringList({"Kim", "Lee", "Lee Twin", "park"}));

        QVERIFY(g->locate("Name", "PARK")); // case-insensitive
        QCOMPARE(g->text("Gono"), QStringLiteral("00003"));
        // The third argument allows a partial match, so "lee t" finds "Lee Twin" regardless of
        // case.
        QVERIFY(g->locate("Name", "lee t", true));
        QCOMPARE(g->text("Name"), QStringLiteral("Lee Twin"));
        QVERIFY(!g->locate("Name", "Choi"));
        QCOMPARE(g->text("Name"), QStringLiteral("Lee Twin")); // not found: stays

        // Lands on the first name at or after "L", here "Lee".
        QVERIFY(g->findNearest({"L"}));
        QCOMPARE(g->text("Name"), QStringLiteral("Lee"));
        QVERIFY(g->findNearest({"Zed"})); // past the last name: the last row
        QCOMPARE(g->text("Name"), QStringLiteral("park"));

        // the cursor stands past the last row after next() on the last row
        g->first();
        // Counts rows until eof, which turns true only after next() is called on the last row: 4
        // rows give 4 passes.
        int seen = 0;
        while (!g->eof()) {
            ++seen;
            g->next();
        }
        QCOMPARE(seen, 4);
        QVERIFY(g->eof());
        QCOMPARE(g->text("Name"), QStringLiteral("park"));
        g->first();
        QVERIFY(!g->eof());

        // a search the store cannot run fails, rather than landing on the last row
        QSqlQuery rename(dm.Database.db());
        // Renaming the table under the open store makes each later query against Gomast fail.
        QVERIFY(rename.exec("ALTER TABLE Gomast RENAME TO GomastAway"));
        QVERIFY(!g->findNearest({"Zed"}));
        QVERIFY(!g->lastError().isEmpty());
        QVERIFY(!g->locate("Name", "Kim"));
    }

    void textCutToFieldSize()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TTable *g = dm.DbGomast;
        QVERIFY(g->append());
        g->setText("Gubun", QString::fromUtf8("기간회원권입니다"));
        g->setText("Sex", QString::fromUtf8("남자"));
        // Each Hangul syllable counts as 2 bytes, so 11 syllables take 22 bytes and are cut to 10.
        // Gubun keeps 4 of its 8 syllables, and Sex keeps 1 of its 2.
        g->setText("Name", QString::fromUtf8("가나다라마바사아자차카")); // 22 bytes into 20
        QVERIFY(g->post());
        // The values are read back from the store, so the test sees what was saved, not the edit
        // buffer.
        g->refresh();
        QCOMPARE(g->text("Gubun"), QString::fromUtf8("기간회원"));
        QCOMPARE(g->text("Sex"), QString::fromUtf8("남"));
        QCOMPARE(g->text("Name"), QString::fromUtf8("가나다라마바사아자차"));
        QSqlQuery q(dm.Database.db());
        // Status and Nai were never set. Status is stored as '' while the number Nai stays NULL,
        // and num() reads that NULL as 0.
        QVERIFY(q.exec("SELECT Status, Nai FROM Gomast") && q.next());
        QVERIFY(!q.value(0).isNull()); // empty text is '' so SQL comparisons find it
        QCOMPARE(q.value(0).toString(), QString());
        QVERIFY(q.value(1).isNull());
        QCOMPARE(g->num("Nai"), 0.0);
    }

    // Hangul typed as separate letters is stored composed, so it is measured, found and cut
    // like any other Hangul.
    void textStoredComposed()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        const QString composed = QString::fromUtf8("김민지");
        // NFD splits each syllable into its letters, so the decomposed text is longer and differs
        // from the composed text.
        const QString decomposed = composed.normalized(QString::NormalizationForm_D);
        QVERIFY(decomposed != composed);
        // ten syllables written as thirty letters fit the 20 bytes of a name
        const QString ten = QString::fromUtf8("가나다라마바사아자차");
        TTable *g = dm.DbGomast;
        QVERIFY(g->append());
        g->setText("Gono", "1");
        g->setText("Name", decomposed);
        g->setText("Company", ten.normalized(QString::NormalizationForm_D));
        g->setText("Memo", decomposed);
        QVERIFY(g->post());
        QSqlQuery q(dm.Database.db());
        // Raw SQL bypasses the table object, proving the composed form is what reached the
        // database.
        QVERIFY(q.exec("SELECT Name, Company, Memo FROM Gomast") && q.next());
        QCOMPARE(q.value(0).toString(), composed);
        QCOMPARE(q.value(1).toString(), ten);
        QCOMPARE(q.value(2).toString(), composed);
        // a name looked up as typed in letters finds the member
        g->setIndexName("IName");
        // The search key is composed as well, so letters typed one by one still match the stored
        // name.
        QVERIFY(g->locate("Name", decomposed));
    }

    void editCancelDelete()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMember(dm, "00001", "Kim");
        addMember(dm, "00002", "Lee");
        TTable *g = dm.DbGomast;
        g->first();
        QVERIFY(g->edit());
        g->setText("Name", "Changed");
        QCOMPARE(g->text("Name"), QStringLiteral("Changed"));
        // Cancel restores the value from before edit() and leaves the table in Browse.
        g->cancel();
        QCOMPARE(g->text("Name"), QStringLiteral("Kim"));
        QCOMPARE(g->state(), TTable::State::Browse);
        // moving while editing posts, as leaving a row does
        QVERIFY(g->edit());
        // 15500 * 2 = 31000, which must still be there after leaving the row and coming back.
        g->setNum("OutPay", 15500 * 2);
        g->next();
        g->first();
        QCOMPARE(g->num("OutPay"), 31000.0);
        // After a delete the cursor stands on the following row, Lee.
        QVERIFY(g->deleteRecord());
        QCOMPARE(g->recordCount(), 1);
        QCOMPARE(g->text("Name"), QStringLiteral("Lee"));
        QVERIFY(g->deleteRecord());
        QVERIFY(g->isEmpty());
        // On an empty table there is no row to edit or delete, so both calls fail.
        QVERIFY(!g->edit());
        QVERIFY(!g->deleteRecord());
    }

    void transactionUndoesEverything()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMember(dm, "00001", "Kim");
        TTable *g = dm.DbGomast;
        {
            // The transaction opens when constructed; leaving the block without commit rolls back
            // everything done inside it.
            TTransaction tx(dm.Database);
            QVERIFY(tx.isOpen());
            QVERIFY(g->edit());
            g->setNum("MiPay", 5000);
            QVERIFY(g->post());
            QVERIFY(dm.DbInout->append());
            dm.DbInout->setText("Gjong", QString::fromUtf8("매출"));
            QVERIFY(dm.DbInout->post());
            {
                TTransaction inner(dm.Database); // nested steps are savepoints
                addVisit(dm, "00001", "2024-01-01");
                // Committing the inner step only ends its savepoint; the outer rollback still
                // removes the visit, as the COUNT below shows.
                QVERIFY(inner.commit());
            }
            QCOMPARE(dm.DbInout->recordCount(), 1);
            // no commit: all of it goes
        }
        // The member reads MiPay 0 again, so the table shows the rolled-back value, not its old
        // buffer.
        QCOMPARE(g->num("MiPay"), 0.0);
        QCOMPARE(dm.DbInout->recordCount(), 0);
        QSqlQuery q(dm.Database.db());
        QVERIFY(q.exec("SELECT COUNT(*) FROM Visit") && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        {
            TTransaction tx(dm.Database);
            QVERIFY(g->edit());
            g->setNum("MiPay", 700);
            QVERIFY(g->post());
            QVERIFY(tx.commit());
        }
        // A separate connection sees 700 only because the outer transaction committed.
        auto other = env.openDm(); // what another connection sees
        QCOMPARE(other->DbGomast->num("MiPay"), 700.0);
    }

    void queryParametersAreBound()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMember(dm, "00001", "Kim");
        addMember(dm, "00002", "O'Brien");
        TQuery *q = dm.QrAnalyze;
        q->setSql("SELECT Gono, Name, OutPay FROM Gomast\nWHERE Name = :name OR Gono = :gono");
        // The quotes are bound as part of the value, so the condition matches no name and the
        // query finds nothing.
        q->setParam("name", "x' OR '1'='1");
        q->setParam("gono", "nobody");
        QVERIFY(q->open());
        QCOMPARE(q->recordCount(), 0);
        // The apostrophe in O'Brien is matched as plain text.
        q->setParam("name", "O'Brien");
        QVERIFY(q->open());
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->text("Gono"), QStringLiteral("00002"));
        // Open fails and the store's message is kept in lastError.
        q->setSql("SELECT SUM(Incount) AS total, COUNT(*) AS n FROM Gomast WHERE InDate = '12:30'");
        QVERIFY(!q->open()); // no such column: the store's message, not a crash
        QVERIFY(!q->lastError().isEmpty());
    }

    // A large result keeps every value with its kind, across the store's internal chunks:
    // NULL apart from an empty text, integers, reals, Hangul, and a text longer than a chunk.
    void largeResultKeepsEveryValue()
    {
        // The recursive query yields 30000 rows, i = 0 to 29999. Memo cycles through NULL, '' and
        // 'x' by i % 3, and big is set only at row 15000.
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        TQuery q(dm.Database);
        q.setSql("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29999)\n"
                 "SELECT i, i * 0.5 AS half, '회원' || i AS name,\n"
                 "CASE WHEN i % 3 = 0 THEN NULL WHEN i % 3 = 1 THEN '' ELSE 'x' END AS memo,\n"
                 "CASE WHEN i = 15000 THEN printf('%.*c', 300000, 'a') END AS big FROM n");
        QVERIFY2(q.open(), qPrintable(q.lastError()));
        QCOMPARE(q.recordCount(), 30000);
        // The sampled rows sit at both ends and around 15000. For example, r = 15001 gives 15001 %
        // 3 = 2, so memo is 'x'; r = 15000 gives 0, so memo is NULL.
        for (int r : {0, 1, 2, 9999, 14999, 15000, 15001, 29999}) {
            const QVector<QVariant> row = q.rowValues(r);
            QCOMPARE(row.size(), 5);
            QCOMPARE(row.at(0).toLongLong(), qint64(r));
            QCOMPARE(row.at(1).typeId(), int(QMetaType::Double));
            QCOMPARE(row.at(1).toDouble(), r * 0.5);
            QCOMPARE(q.cellValue(r, 2).toString(), QString::fromUtf8("회원") + QString::number(r));
            const QVariant memo = q.cellValue(r, 3);
            QCOMPARE(memo.isNull(), r % 3 == 0);
            QCOMPARE(memo.toString(), r % 3 == 2 ? QStringLiteral("x") : QString());
            QCOMPARE(q.cellValue(r, 4).toString().size(), r == 15000 ? 300000 : 0);
        }
        // A row or column past the end gives an invalid QVariant rather than an error.
        QVERIFY(!q.cellValue(30000, 0).isValid());
        QVERIFY(!q.cellValue(0, 5).isValid());
        // The half column, built from i * 0.5, is reported as a Number field.
        QCOMPARE(q.fields().at(1).type, Schema::FieldType::Number);
        q.close();
        // Closing drops the rows, so recordCount falls to 0.
        QCOMPARE(q.recordCount(), 0);
    }

    void modelShowsFormattedValues()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        addMember(dm, "00001", "Kim");
        TTable *g = dm.DbGomast;
        QVERIFY(g->edit());
        g->setNum("OutPay", 1234567);
        QVERIFY(g->post());
        TDataSetModel *m = dm.DsGomast;
        QCOMPARE(m->rowCount(), 1);
        // The model finds the column by field name; the header shows the field's label, and the
        // value is grouped by thousands.
        const int col = m->columnOf("OutPay");
        QCOMPARE(m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString::fromUtf8("매출금액"));
        QCOMPARE(m->data(m->index(0, col), Qt::DisplayRole).toString(),
                 QStringLiteral("1,234,567"));
        // Adding a member resets the model at least once, after which it shows both rows.
        QSignalSpy reset(m, &QAbstractItemModel::modelReset);
        addMember(dm, "00002", "Lee");
        QVERIFY(reset.count() >= 1);
        QCOMPARE(m->rowCount(), 2);
        // Memo is defined as a hidden field.
        QVERIFY(!g->fieldInfo("Memo")->visible);
    }

    void restructure()
    {
        TestEnv env;
        QVERIFY(env.createData());
        TDm &dm = env.dm();
        QVERIFY(dm.DbUser->append());
        dm.DbUser->setText("Name", QString::fromUtf8("홍길동"));
        QVERIFY(dm.DbUser->post());
        // Every table is closed before the User table's structure is changed.
        dm.closeAllTables();
        TParadoxChange change(dm.Database, "User");
        // The new size of 4 holds two 2-byte syllables, so 홍길동 becomes 홍길 with no half syllable
        // left over.
        QVERIFY2(change.resizeField("Name", 4), qPrintable(change.lastError()));
        QVERIFY(change.renameField("Juso", "JusoOld"));
        // A field the table does not have cannot be resized.
        QVERIFY(!change.resizeField("Nothing", 4));
        QVERIFY(dm.openAllTables());
        QCOMPARE(dm.DbUser->fieldInfo("Name")->size, 4);
        QCOMPARE(dm.DbUser->text("Name"), QString::fromUtf8("홍길")); // cut, not split
        QVERIFY(dm.DbUser->hasField("JusoOld"));
        // Packing keeps the single row that was added.
        QVERIFY(TableDdl::pack(dm.Database, "User", nullptr));
        QCOMPARE(dm.DbUser->recordCount(), 1);
    }
};

// Runs the slots above under a QCoreApplication, since no widget is created.
QTEST_GUILESS_MAIN(tst_TableStore)
#include "tst_TableStore.moc"
