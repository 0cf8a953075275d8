/*
 * Binds a command to controls of many kinds and keeps their enabled state in step with the
 * command's check. AddObject connects a control's change signal to DoAction, which asks the owning
 * list's switch first and the action's own check second before it calls the handler. The enabled
 * state is computed when a control is bound and again in UpdateControls, so that has to be called
 * after anything the check depends on changes.
 */
#include "QVAction.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <stdexcept>

void TQVAction::AddObject(QObject *pObj)
{
    if (!pObj)
        throw std::invalid_argument("Unassigned Object");
    MyControls.emplace_back(pObj);
    // The lambda holds this action, so the action must stay alive while the connection exists. The
    // control is the context object, so its destruction ends the connection.
    const auto run = [this, pObj] { DoAction(pObj); };
    QMetaObject::Connection c;
    // QCheckBox derives from QAbstractButton and must be tested first. Its toggled signal also
    // fires when code changes the state, whereas clicked does not fire on setChecked. QuickEdit is
    // read here once, so it must be set before an edit is bound.
    if (auto *check = qobject_cast<QCheckBox *>(pObj))
        c = QObject::connect(check, &QCheckBox::toggled, pObj, run);
    else if (auto *button = qobject_cast<QAbstractButton *>(pObj))
        c = QObject::connect(button, &QAbstractButton::clicked, pObj, run);
    else if (auto *item = qobject_cast<QAction *>(pObj))
        c = QObject::connect(item, &QAction::triggered, pObj, run);
    else if (auto *edit = qobject_cast<QLineEdit *>(pObj))
        c = QuickEdit ? QObject::connect(edit, &QLineEdit::textChanged, pObj, run)
                      : QObject::connect(edit, &QLineEdit::editingFinished, pObj, run);
    else if (auto *combo = qobject_cast<QComboBox *>(pObj))
        c = QObject::connect(combo, &QComboBox::currentIndexChanged, pObj, run);
    else if (auto *slider = qobject_cast<QAbstractSlider *>(pObj))
        c = QObject::connect(slider, &QAbstractSlider::valueChanged, pObj, run);
    else if (auto *spin = qobject_cast<QSpinBox *>(pObj))
        c = QObject::connect(spin, &QSpinBox::valueChanged, pObj, run);
    else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(pObj))
        c = QObject::connect(dspin, &QDoubleSpinBox::valueChanged, pObj, run);
    else if (auto *tabs = qobject_cast<QTabWidget *>(pObj))
        c = QObject::connect(tabs, &QTabWidget::currentChanged, pObj, run);
    else if (auto *bar = qobject_cast<QTabBar *>(pObj))
        c = QObject::connect(bar, &QTabBar::currentChanged, pObj, run);
    MyConnections.push_back(c);
    const bool on = Enabled();
    if (auto *w = qobject_cast<QWidget *>(pObj))
        w->setEnabled(on);
    else if (auto *a = qobject_cast<QAction *>(pObj))
        a->setEnabled(on);
}

void TQVAction::DoAction(QObject *sender)
{
    // An unset OnActionEnabled lets the action through, while an unset OnCheckEnabled blocks it in
    // the next test.
    if (OnActionEnabled && !OnActionEnabled())
        return;
    if (!Enabled())
        return;
    if (Action)
        Action(sender);
}

void TQVAction::CheckShortCut(QObject *sender, int key)
{
    if (key == ShortCut)
        DoAction(sender);
}

void TQVAction::UpdateControls()
{
    const bool on = Enabled();
    for (const QPointer<QObject> &o : MyControls) {
        // A destroyed control leaves a null entry behind, which ControlCount still counts.
        if (!o)
            continue;
        if (auto *w = qobject_cast<QWidget *>(o.data()))
            w->setEnabled(on);
        else if (auto *a = qobject_cast<QAction *>(o.data()))
            a->setEnabled(on);
    }
}

void TQVAction::ClearControls()
{
    for (const auto &c : MyConnections)
        QObject::disconnect(c);
    MyConnections.clear();
    MyControls.clear();
}

TQVAction &TQVActionList::AddAction(const QString &pOms, TQVAction::Handler pAction, TQVAction::Check pControle)
{
    if (m_actions.count(pOms))
        throw std::invalid_argument("Duplicate action " + pOms.toStdString());
    auto a = std::make_unique<TQVAction>();
    a->Action = std::move(pAction);
    a->OnCheckEnabled = std::move(pControle);
    // Reads the list's Enabled at each run, so switching the list takes effect at once without
    // touching the controls.
    a->OnActionEnabled = [this] { return Enabled; };
    // Taken before the move; the object stays on the heap, so the reference remains valid as the
    // map grows.
    TQVAction &ref = *a;
    m_actions.emplace(pOms, std::move(a));
    return ref;
}

TQVAction *TQVActionList::Find(const QString &pOms) const
{
    const auto it = m_actions.find(pOms);
    return it == m_actions.end() ? nullptr : it->second.get();
}

void TQVActionList::ExcecuteAction(const QString &pOms, QObject *sender)
{
    // Calls the handler directly instead of through DoAction, which would consult the list's
    // switch. An unknown name does nothing.
    TQVAction *a = Find(pOms);
    if (a && a->Enabled() && a->Action)
        a->Action(sender);
}

void TQVActionList::UpdateControls()
{
    for (auto &[name, a] : m_actions)
        a->UpdateControls();
}
