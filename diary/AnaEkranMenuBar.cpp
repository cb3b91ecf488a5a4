// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnaEkranMenuBar.h"

#include "AnaEkranControls.h"
#include "CommandTable.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <utility>

namespace {
struct MenuTitle {
    CommandMenu menu;
    const char* name;
    // The access keys differ from those of the screen's buttons (Alt+Y is "&Yeni"'s), and from one another.
    const char* caption;
};

const MenuTitle kMenus[] = {
    {CommandMenu::Diary, "GunlukMenu", "&Günlük"},
    {CommandMenu::View, "GorunumMenu", "Gö&rünüm"},
    {CommandMenu::Tools, "AraclarMenu", "&Araçlar"},
    {CommandMenu::Help, "YardimMenu", "Yardı&m"},
};

// Where a button's item stands in its menu: above the table's commands or below them.
enum class Place { First, Last };

struct ButtonItem {
    CommandMenu menu;
    Place place;
    const char* name;
    // The access key within the menu differs from the commands' there; the button's own key is shown beside it.
    const char* caption;
    QPushButton* AnaEkranControls::*button;
};

const ButtonItem kButtonItems[] = {
    {CommandMenu::Diary, Place::First, "YeniAction", "&Yeni", &AnaEkranControls::Command4},
    {CommandMenu::Diary, Place::First, "KaydetAction", "K&aydet", &AnaEkranControls::Command1},
    {CommandMenu::Diary, Place::First, "TemizleAction", "T&emizle", &AnaEkranControls::Command2},
    {CommandMenu::Diary, Place::First, "SilAction", "&Sil", &AnaEkranControls::Command5},
    {CommandMenu::Diary, Place::First, "YazdirAction", "Ya&zdır...", &AnaEkranControls::Command8},
    {CommandMenu::Diary, Place::Last, "CikisAction", "&Çıkış", &AnaEkranControls::Command7},
    {CommandMenu::Tools, Place::Last, "YedekleAction", "Y&edekle...", &AnaEkranControls::Command9},
    {CommandMenu::Tools, Place::Last, "SifreDegistirAction", "Yönetici şifresini &değiştir...",
     &AnaEkranControls::Command3},
    {CommandMenu::Help, Place::First, "HakkindaAction", "&Hakkında...", &AnaEkranControls::Command6},
};

// Keeps an item enabled exactly while its button is, whatever switches the button.
class FollowsButton final : public QObject {
public:
    FollowsButton(QPushButton* button, QAction* item)
        : QObject(item)
        , button_(button)
        , item_(item) {
        button->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::EnabledChange)
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow() { item_->setEnabled(button_->isEnabledTo(button_->window())); }

    QPushButton* button_;
    QAction* item_;
};

// The button's access key beside the item ("Alt+K"), as a shortcut is shown: the key works through the button.
QString captionWithAccessKey(const char* caption, const QPushButton* button) {
    const QString text = QString::fromUtf8(caption);
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    return key.isEmpty() ? text : text + QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
}

QAction* buttonItem(QMenu* menu, const ButtonItem& item, QPushButton* button) {
    QAction* action = menu->addAction(captionWithAccessKey(item.caption, button));
    action->setObjectName(QLatin1String(item.name));
    QObject::connect(action, &QAction::triggered, button, &QAbstractButton::click);
    new FollowsButton(button, action);
    return action;
}

void separateFromAbove(QMenu* menu) {
    if (!menu->isEmpty())
        menu->addSeparator();
}

// The items of the buttons that stand at `place` in the menu; those below the commands after a separator.
void addButtonItems(QMenu* menu, CommandMenu which, Place place, const AnaEkranControls& controls) {
    bool separated = place == Place::First;
    for (const ButtonItem& item : kButtonItems) {
        if (item.menu != which || item.place != place)
            continue;
        if (!std::exchange(separated, true))
            separateFromAbove(menu);
        buttonItem(menu, item, controls.*item.button);
    }
}

// The table's commands of the menu, by their places in the table; a command of another group than the one above it
// stands after a separator.
std::vector<std::size_t> addCommands(QMenu* menu, CommandMenu which, const CommandTable& commands,
                                     const std::vector<QAction*>& commandActions) {
    std::vector<std::size_t> added;
    int lastGroup = -1;
    const std::vector<CommandTable::Item>& items = commands.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].command.menu != which)
            continue;
        if (items[i].group != lastGroup)
            separateFromAbove(menu);
        lastGroup = items[i].group;
        menu->addAction(commandActions[i]);
        added.push_back(i);
    }
    return added;
}
} // namespace

AnaEkranMenuBar::AnaEkranMenuBar(QWidget* window, const AnaEkranControls& controls, const CommandTable& commands,
                                 const std::vector<QAction*>& commandActions)
    : QMenuBar(window) {
    setObjectName(QStringLiteral("AnaEkranMenuBar"));
    // Always in the window above its client area, never moved into a desktop's global menu.
    setNativeMenuBar(false);
    // A right click on the bar opens nothing, not the window's context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (const MenuTitle& title : kMenus) {
        QMenu* menu = addMenu(QString::fromUtf8(title.caption));
        menu->setObjectName(QLatin1String(title.name));
        addButtonItems(menu, title.menu, Place::First, controls);
        const std::vector<std::size_t> added = addCommands(menu, title.menu, commands, commandActions);
        addButtonItems(menu, title.menu, Place::Last, controls);
        // Whether each command can be used now is asked as the menu opens, as the context menu does.
        connect(menu, &QMenu::aboutToShow, this, [window, &commands, commandActions, added] {
            for (const std::size_t i : added)
                CommandTable::updateAction(commandActions[i], window, commands.items()[i].command);
        });
        connect(menu, &QMenu::aboutToHide, this, [&commands, commandActions, added] {
            for (const std::size_t i : added)
                CommandTable::releaseAction(commandActions[i], commands.items()[i].command);
        });
    }
}
