#pragma once

// The demo dossier with the CRM data module made as a dossier opening makes it: the demo
// users, their follow-up group "BOEKH", the seeded groups, tasks, results and statuses,
// and a relation picker that finds one relation (kind and number set by the test).

#include "DemoDossierFixture.h"

#include "DOS3000CRMUnit.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "Pickers.h"
#include "Presenter.h"

#include <QSqlQuery>
#include <QSqlRecord>

// Finds `relation` for any text; picks nothing when it has no number.
class FakeRelationPicker : public ksb::session::RelationPicker {
public:
    explicit FakeRelationPicker(TADR relation) : m_relation(std::move(relation)) {}
    int ZoekAdres(const QString &, const QString &, int, int) override { return m_relation.KLNR.isEmpty() ? 0 : 1; }
    int ZoekAdres2(const QString &, const QString &, int, int) override { return ZoekAdres({}, {}, 0, 0); }
    int ShowModal() override { return 2; }
    TADR *GetCurrAdr() override { return &m_relation; }
    TADRKSB *GetCurrKSB() override { return nullptr; }
    TADRContact *GetCurrContact() override { return &m_contact; }
    QString CurrentRowValue(const QString &) const override { return QString(); }

private:
    TADR m_relation;
    TADRContact m_contact;
};

class CrmFixture : public DemoDossierFixture {
protected:
    void openDossier() override
    {
        DemoDossierFixture::openDossier();
        ClientVar::UserParID = 1; // as the dossier chooser sets it
        ASSERT_TRUE(dm->LoadUsers());
        crm = std::make_unique<TdmCRM>(dm.get(), nullptr);
    }
    void TearDown() override
    {
        crm.reset();
        ksb::session::relationPickers() = {};
        DemoDossierFixture::TearDown();
    }

    // The relation the picker finds.
    void pickerFinds(const QString &kl, const QString &klnr, const QString &locked = QStringLiteral("N"),
                     const QString &opm = QString())
    {
        TADR adr;
        adr.KL = kl;
        adr.KLNR = klnr;
        adr.Naam1 = QStringLiteral("Gevonden BV");
        adr.DOSLocked = locked;
        adr.Opm = opm;
        ksb::session::relationPickers().Create = [adr](QWidget *) -> std::unique_ptr<ksb::session::RelationPicker> {
            return std::make_unique<FakeRelationPicker>(adr);
        };
    }

    // Rows of a query on the stand-in, cells joined by "|".
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    int scalar(const QString &sql) { return rows(sql).value(0).toInt(); }

    // An open activity stored for a relation, read back as the windows read it.
    std::unique_ptr<TCRMActiviteit> storedActivity(const QString &kl, const QString &klnr, int projId, int taskType,
                                                   int endKind = 0)
    {
        QSqlQuery q(db());
        const int id = scalar(QStringLiteral("SELECT MAX(taskid) FROM doscrmtask")) + 1;
        const int group = scalar(QStringLiteral("SELECT projid FROM doscrmtypes WHERE typeid = %1").arg(taskType));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO doscrmtask (dossierid, taskid, kl, klnr, projid, projtype, soort, "
                                          "tasktype, oms, opvolging, startdatum, einddatum, einddatumsoort) VALUES "
                                          "(1, %1, '%2', '%3', %4, %5, 1, %6, 'Opvolgen', 'demo', 46000.5, 46000.5625, %7)")
                               .arg(id)
                               .arg(kl, klnr)
                               .arg(projId)
                               .arg(group)
                               .arg(taskType)
                               .arg(endKind)));
        auto t = ksb::datasnap::makeRecord<TCRMActiviteit>();
        t->KL = kl;
        t->KLNR = klnr;
        t->ActID = id;
        t->ProjID = projId;
        t->Projtype = group;
        t->Soort = 1;
        t->ActTypeID = taskType;
        t->Oms = QStringLiteral("Opvolgen");
        t->Opvolging = QStringLiteral("demo");
        t->StartDatum = 46000.5;
        t->EindDatum = 46000.5625;
        t->EinddatumSoort = endKind;
        return t;
    }

    std::unique_ptr<TdmCRM> crm;
};
