/*
 * Asks for the number and description of the account a copy will create, shown under those of its
 * source. Each edit of either field runs one check, which lists its errors in the memo and
 * switches Ok accordingly. Ok and F12 run that check again before accepting, so an accepted dialog
 * holds input that passed. OpstarParams fills the source labels and brings the memo up to date
 * before the user types.
 */
#include "KSB2003.h"

#include "ClientVar.h"
#include "WindowKit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TKSB2003Form::TKSB2003Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KSB2003Form"));
    setWindowTitle(QStringLiteral("Kopiëren van een Grootboekrekening"));
    LBLvanrekening = new QLabel;
    LBLvanrekening->setObjectName(QStringLiteral("LBLvanrekening"));
    LBLvanoms = new QLabel;
    LBLvanoms->setObjectName(QStringLiteral("LBLvanoms"));
    EDrekening = new QLineEdit;
    EDrekening->setObjectName(QStringLiteral("EDrekening"));
    EDrekening->setMaxLength(6);
    // Fewer than six digits must be allowed here or nothing could be typed step by step;
    // ControleKopie demands the full six.
    EDrekening->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), EDrekening));
    EDoms = new QLineEdit;
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDoms->setMaxLength(40);
    BTNok = new QPushButton(QStringLiteral("Ok"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNok->setEnabled(false);
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"));
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    for (QPushButton *b : {BTNok, BTNannuleren})
        ksb::ui::makePlainButton(b);
    MEMOfouten = new QPlainTextEdit;
    MEMOfouten->setObjectName(QStringLiteral("MEMOfouten"));
    MEMOfouten->setReadOnly(true);
    MEMOfouten->setMaximumHeight(70);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Van Rekening :")), 0, 0);
    grid->addWidget(LBLvanrekening, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Omschrijving :")), 1, 0);
    grid->addWidget(LBLvanoms, 1, 1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Naar Rekening :")), 3, 0);
    grid->addWidget(EDrekening, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Omschrijving :")), 4, 0);
    grid->addWidget(EDoms, 4, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(MEMOfouten, 1);
    bar->addWidget(BTNok);
    bar->addWidget(BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bar);

    // Connected once the memo and Ok exist, because the check writes to both.
    connect(EDrekening, &QLineEdit::textChanged, this, [this] { ControleKopie(); });
    connect(EDoms, &QLineEdit::textChanged, this, [this] { ControleKopie(); });
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (ControleKopie())
            accept();
    });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(ksb::ui::scaled(460, ksb::ui::userScale()), ksb::ui::scaled(260, ksb::ui::userScale()));
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Setting labels raises no textChanged, so the check is called here; with both fields still empty
// it fills the memo at once.
void TKSB2003Form::OpstarParams(const QString &pRekeningen, const QString &pOms)
{
    LBLvanrekening->setText(pRekeningen);
    LBLvanoms->setText(pOms);
    ControleKopie();
}

// Each failed test adds its own line: an empty number fails both the length and the parse test, so
// two empty fields give three lines. With a description filled in, "12345" gives one line and
// "001234" passes.
bool TKSB2003Form::ControleKopie()
{
    QStringList lines;
    const QString brs = EDrekening->text();
    if (brs.size() != 6)
        lines << QStringLiteral("FOUT : Rekeningnummer moet bestaan uit 6 cijfers");
    bool ok = false;
    // A validator does not run on text set by the program, so the parse is tested here as well.
    const qlonglong n = brs.toLongLong(&ok);
    if (!ok || n < 0)
        lines << QStringLiteral("FOUT : Rekeningnummer moet bestaan uit 6 cijfers");
    if (EDoms->text().isEmpty())
        lines << QStringLiteral("FOUT : Geen Omschrijving ingevuld");
    ClientVar::AantalFouten = int(lines.size());
    MEMOfouten->setPlainText(lines.join(QLatin1Char('\n')));
    BTNok->setEnabled(lines.isEmpty());
    return lines.isEmpty();
}

// F12 is consumed even when the check fails; the dialog then stays open with the errors in the
// memo.
void TKSB2003Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        if (ControleKopie())
            accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
