/*
 * Builds the shared dialog of the two-step imports and keeps its two step buttons in line with the
 * progress made. NextStep carries that progress: editing the file name sets it to 0 or 1, the
 * check sets it to 1 or 2, and SetButtons() translates it to the buttons. A derived dialog
 * supplies the actual check and import through setSteps(); until then the step buttons have no
 * action. Both run inside runReportingFailure, with this dialog as the window for the report.
 */
#include "WorkbookImport.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace ksb::settings {

WorkbookImportDialog::WorkbookImportDialog(QWidget *owner, const char *name, const QString &title, const QString &step1,
                                           int startRow)
    : QDialog(owner)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    auto *v = new QVBoxLayout(this);
    // Created without a parent; addLayout below hands it to the main layout. Rows that a derived
    // dialog adds later come under the start row.
    Fields = new QFormLayout;
    EDfname = textEdit(this, "EDfname");
    BRNopenen = button(this, "BRNopenen", QStringLiteral("..."));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(EDfname, 1);
    fileRow->addWidget(BRNopenen);
    Fields->addRow(QStringLiteral("Excel-bestand : "), fileRow);
    EDstartrij = named<QSpinBox>(this, "EDstartrij");
    EDstartrij->setRange(1, 1000000);
    EDstartrij->setValue(startRow);
    Fields->addRow(QStringLiteral("Startrij : "), EDstartrij);
    v->addLayout(Fields);
    // The two radio buttons share this dialog as parent, which makes them exclude each other.
    RBvervangend = radio(this, "RBvervangend", QStringLiteral("Reeds geïmporteerde Openingen verwijderen"));
    RBbehouden = radio(this, "RBbehouden", QStringLiteral("Reeds geïmporteerde Openingen behouden"));
    RBvervangend->setChecked(true);
    v->addWidget(RBvervangend);
    v->addWidget(RBbehouden);
    BTNstap1 = button(this, "BTNstap1", step1);
    BTNstap2 = button(this, "BTNstap2", QStringLiteral("Stap 2 : Importeren Openingen"));
    auto *steps = new QHBoxLayout;
    steps->addWidget(BTNstap1);
    steps->addWidget(BTNstap2);
    v->addLayout(steps);
    MEMOr = named<QPlainTextEdit>(this, "MEMOr");
    MEMOr->setReadOnly(true);
    v->addWidget(MEMOr, 1);
    resize(ksb::ui::scaled(640, ClientVar::UserSchaal), ksb::ui::scaled(480, ClientVar::UserSchaal));
    ksb::ui::installEnterAsTab(this);

    connect(BRNopenen, &QPushButton::clicked, this, [this] {
        const QString file = ksb::ui::Presenter::instance().openFileName(
            this, QString(), QStringLiteral("Excel (*.xlsx *.xls);;Alle bestanden (*.*)"));
        if (!file.isEmpty())
            EDfname->setText(file);
    });
    // A name of just spaces counts as no file. Any change of text drops an earlier passed check,
    // so step 2 can't run on a file that was not checked.
    connect(EDfname, &QLineEdit::textChanged, this, [this] {
        NextStep = EDfname->text().trimmed().isEmpty() ? 0 : 1;
        SetButtons();
    });
    EDfname->clear();
    // Clearing a field that is already empty emits no textChanged, so the initial state of the
    // buttons is set explicitly.
    SetButtons();
    EDfname->setFocus();
}

// Call this once per dialog: a second call would add connections, and one click would then run
// both sets of actions.
void WorkbookImportDialog::setSteps(std::function<bool()> check, std::function<void()> import)
{
    connect(BTNstap1, &QPushButton::clicked, this, [this, check] {
        ksb::session::runReportingFailure([&] { NextStep = check() ? 2 : 1; }, this);
        SetButtons();
    });
    // NextStep is not touched here, so step 2 stays enabled after an import until a new check or
    // file name changes it.
    connect(BTNstap2, &QPushButton::clicked, this, [this, import] { ksb::session::runReportingFailure(import, this); });
}

void WorkbookImportDialog::SetButtons()
{
    // 0 disables both steps, 1 enables step 1, and 2 enables both, so the check can be repeated
    // after it passed.
    BTNstap1->setEnabled(NextStep >= 1);
    BTNstap2->setEnabled(NextStep == 2);
}

void WorkbookImportDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyReleaseEvent(event);
}

} // namespace ksb::settings
