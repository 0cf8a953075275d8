#pragma once

// Named actions: one command bound to several controls (buttons, menu items, edits,
// combo boxes, check boxes, sliders, spin boxes, tab bars) whose enabled state follows
// the action's check. A list of them can be switched off as a whole while a window fills
// its own controls, so that filling runs nothing.
//
// Errors: AddObject throws std::invalid_argument("Unassigned Object") for a null
// control; AddAction throws std::invalid_argument for a name already present.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class TQVAction {
public:
    using Handler = std::function<void(QObject *sender)>;
    using Check = std::function<bool()>;

    TQVAction() = default;
    TQVAction(const TQVAction &) = delete;
    TQVAction &operator=(const TQVAction &) = delete;

    Handler Action;
    int ShortCut = 0;
    bool QuickEdit = false; // edits run the action while typing, not on leaving
    Check OnCheckEnabled;   // unset: the action is disabled
    Check OnActionEnabled;  // whether the owning list is enabled

    bool Enabled() const { return OnCheckEnabled && OnCheckEnabled(); }
    // Binds a control: its event runs DoAction with the control as sender, and its
    // enabled state follows Enabled.
    void AddObject(QObject *pObj);
    // What a bound control runs: nothing while the list or the action is disabled.
    void DoAction(QObject *sender);
    void CheckShortCut(QObject *sender, int key);
    void UpdateControls();
    void ClearControls();
    int ControlCount() const { return int(MyControls.size()); }

private:
    std::vector<QPointer<QObject>> MyControls; // not owned
    std::vector<QMetaObject::Connection> MyConnections;
};

class TQVActionList {
public:
    TQVActionList() = default;
    TQVActionList(const TQVActionList &) = delete;
    TQVActionList &operator=(const TQVActionList &) = delete;

    bool Enabled = true;

    TQVAction &AddAction(const QString &pOms, TQVAction::Handler pAction, TQVAction::Check pControle);
    TQVAction *Find(const QString &pOms) const;
    // Runs the named action when its check allows it, whatever the list's Enabled.
    void ExcecuteAction(const QString &pOms, QObject *sender);
    void UpdateControls();

private:
    std::map<QString, std::unique_ptr<TQVAction>> m_actions;
};
