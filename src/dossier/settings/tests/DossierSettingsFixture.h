#pragma once

// The demo dossier of DemoDossierFixture (dossier 1 with fiscal year 1 open) for the
// dossier settings windows, with their openers registered. Message dialogs are answered
// with their first button (Ja or Ok) unless a test scripts them itself.

#include "DemoDossierFixture.h"
#include "DossierSettingsWindows.h"

#include "Presenter.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

class DossierSettingsFixture : public DemoDossierFixture {
protected:
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDossierSettingsWindows(dm.get());
        answerMessages();
    }

    static void answerMessages()
    {
        ksb::ui::Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) {
            for (const char *name : {"BTNja", "BTNok"})
                if (auto *b = d.findChild<QPushButton *>(QLatin1String(name)); b && b->isVisibleTo(&d)) {
                    b->click();
                    return;
                }
            d.reject();
        });
    }

    // Runs a statement on the stand-in's data file.
    QSqlQuery sql(const QString &statement)
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        return q;
    }
    // As the user types a key: the window shown and active, the focus in the field, the key
    // pressed and released there.
    static void press(QWidget *field, Qt::Key key)
    {
        QWidget *window = field->window();
        if (!window->isVisible())
            window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        field->setFocus();
        QTest::keyClick(field, key);
    }
    // The row of the grid that is current, from 1 (0: none).
    static int currentRow(const QTableView *grid) { return grid->currentIndex().isValid() ? grid->currentIndex().row() + 1 : 0; }
};
