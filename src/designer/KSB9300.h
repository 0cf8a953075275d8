#pragma once

// "Rappel Generator": the window in which the user designs reminder-letter templates.
// It hosts the reminder designer engine: the document tabs, the object palette, the
// property panel of the selected objects, the page settings, the colour lists, the font
// list, the dossier's images and languages. Closing it with unsaved documents asks first.

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TColorPickerFrame;
class TDMForm;
class TRappelGenerator;
class TSectie;
class TDocument;
class TSimpleDrawObject;

namespace ksb::memtable {
class TFDMemTable;
}

class TKSB9300Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9300Form)
public:
    TKSB9300Form(TDMForm *dm, QWidget *owner);
    ~TKSB9300Form() override;

    TRappelGenerator *Engine() const { return MyRapportGenerator.get(); }

    QWidget *Panelscale;
    QTabWidget *TCdocumenten, *TCItems, *TabControl1;
    QGroupBox *GBsectie, *GBAfmeetingen, *GBbitmap, *GBkleur, *GBlijnen, *gbMargins, *gbPositie, *GBtext, *GBVar1;
    QSpinBox *EDlijnen, *EDlijndikte, *EDlijn, *edfontsize;
    QDoubleSpinBox *Edlijnhoogte, *EDBreedte, *EDHoogte, *EDxMargin, *EDx, *EDy, *EDBodyStart, *EDBottomMarge;
    QComboBox *CBbitmap, *EDfcolor, *EDbcolor, *EDLijnstijl, *CBfont, *CBvar2, *CBlayout, *CBSize, *cbTaal;
    QCheckBox *EDvar7, *CHVarHoogte, *CHVar9, *CHVertalen;
    QPushButton *BTNToonFColor, *BTNToonBColor, *BTNHelp, *BTNTranslateAll;
    QToolButton *BTNbold, *BTNitalic, *BTNunderline, *BTNstrikeout;
    QLineEdit *EDtext;
    QLineEdit *EDVertaling[9]; // EDVertaling2 .. EDVertaling10
    QLabel *LBVertaling[9];
    QSlider *TRZoom;
    TColorPickerFrame *ColorPickerFrame1;
    QMenu *pmWijzigen, *pmVoorgrond, *pmAchtergrond;

    // The window's handlers, also for tests.
    void ToggleColorFrame(QComboBox *picker);
    void ChooseText();
    void LoadImages();
    void LoadFonts();
    void LoadLanguages();
    void SetPickerColor(QComboBox *picker, quint32 colour);
    static void AddPickerColor(QComboBox *picker, quint32 colour);
    static quint32 PickerColor(const QComboBox *picker);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildProperties();
    QWidget *BuildBottom();
    void BuildMenus();
    void BindActions();
    void DoChangeActiveObject();
    void DoChangeActiveDocument(TDocument *doc);
    void DoChangeSectie(TSectie *s);
    void DoNewObject(TSimpleDrawObject *o);
    void RebuildColorMenus();
    void FillFont(const TSimpleDrawObject *o);
    void StackGroups();
    void ColorFrameChange();
    void ColorFrameOk();
    void ColorFrameCancel();
    void Zoom(int delta);
    void ShowImages();

    TDMForm *m_dm; // not owned
    std::unique_ptr<ksb::memtable::TFDMemTable> CDSrgd;
    std::unique_ptr<TRappelGenerator> MyRapportGenerator;
    QComboBox *ColorControl = nullptr;
    quint32 OldColor = 0;
    QVBoxLayout *m_groups = nullptr;
    QList<QPushButton *> m_bestand;
    bool m_closing = false;
};
