// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryKeyCommand.h"

#include "CapabilityHost.h"
#include "ClipboardWipe.h"
#include "DiaryDatabase.h"
#include "DiaryRecovery.h"
#include "Failure.h"
#include "KurtarmaAnahtari.h"
#include "RecoveryConfirmation.h"
#include "Vault.h"

namespace {
const QString kTitle = QStringLiteral("Kurtarma Anahtarı");

// The password typed opens today's record: whoever sits at an open diary cannot make a key without it.
DiaryKeyPtr askedKey(CapabilityHost& host, QWidget* window) {
    const std::optional<QString> password = host.services.messages.askPassword(
        window, {QStringLiteral("Yeni bir kurtarma anahtarı oluşturmak için şifrenizi yazın:"), kTitle});
    if (!password)
        return nullptr;
    const DiaryDatabase database = DiaryDatabase::inFolder(host.services.programFolder);
    if (DiaryKeyPtr key = Vault::openPasswordRecord(database.firstPasswordRecord(), *password))
        return key;
    host.services.messages.show(window, {QStringLiteral("Şifreniz Yanlış. Kurtarma anahtarı oluşturulmadı."),
                                         QStringLiteral("Hatalı Şifre"), MessageButtons::Ok, MessageIcon::Critical});
    return nullptr;
}

// A new key makes the one the user keeps open nothing: asked first, No by default.
bool replacingAllowed(CapabilityHost& host, QWidget* window, const QString& diaryPath, const DiaryKey& key) {
    if (!DiaryRecovery(diaryPath).hasKey(key))
        return true;
    return host.services.messages.show(
               window, {QStringLiteral("Bu günlüğün bir kurtarma anahtarı var. Yenisi oluşturulunca eski anahtar "
                                       "günlüğü artık açmaz. Yeni bir kurtarma anahtarı oluşturulsun mu?"),
                        kTitle, MessageButtons::YesNo, MessageIcon::None, MessageAnswer::No}) == MessageAnswer::Yes;
}

void makeKey(CapabilityHost& host, QWidget* window) {
    // A lock waits while the password is asked and the key is made.
    const LockHold hold(host.session);
    const DiaryKeyPtr key = askedKey(host, window);
    const QString diaryPath = DiaryDatabase::inFolder(host.services.programFolder).path();
    if (!key || !replacingAllowed(host, window, diaryPath, *key))
        return;
    // The key a screen still shows opens nothing once the new one is made.
    host.screens.unload<KurtarmaAnahtari>();
    KurtarmaAnahtari* screen = nullptr;
    try {
        screen = KurtarmaAnahtari::withNewKey(
            host.services, diaryPath, *key, [&session = host.session] { return session.key(); }, {}, window);
    } catch (const Failure& failure) {
        host.services.messages.show(window, {QStringLiteral("Kurtarma anahtarı oluşturulamadı: %1\nGünlüğünüz olduğu "
                                                            "gibi kaldı.")
                                                 .arg(failure.description()),
                                             kTitle, MessageButtons::Ok, MessageIcon::Critical});
        return;
    }
    // The notices line may still hold the reminder that the diary has no confirmed key.
    QObject::connect(screen, &KurtarmaAnahtari::confirmed, &host.session,
                     [&session = host.session] { session.tell(RecoveryConfirmation::confirmedNotice()); });
    host.open<KurtarmaAnahtari>([screen] { return screen; });
}

// Once a day at a login, until the user has confirmed a key.
void remindAtLogin(CapabilityHost& host) {
    QObject::connect(&host.session, &Session::begun, &host.session, [&host] {
        try {
            const QString diaryPath = DiaryDatabase::inFolder(host.services.programFolder).path();
            if (const std::optional<QString> reminder =
                    RecoveryConfirmation::dueReminder(diaryPath, *host.session.key(), host.services.clock.now().date()))
                host.session.tell(*reminder);
        } catch (const Failure&) {
            // A diary that cannot be read is reported by the main screen as it opens.
        }
    });
}
} // namespace

void addRecoveryKeyCommand(CapabilityHost& host) {
    remindAtLogin(host);
    // A lock closes the key screen; a key copied from it must not wait on the clipboard of the locked diary.
    QObject::connect(&host.session, &Session::ending, &host.session, [] { ClipboardWipe::wipeNow(); });
    host.commands.add(
        {.name = QStringLiteral("KurtarmaAnahtariAction"),
         .caption = QStringLiteral("&Kurtarma anahtarı..."),
         .menu = CommandMenu::Tools,
         .run =
             [&host](QWidget* window) { runReportingFailures(host.services, window, [&] { makeKey(host, window); }); },
         // Seldom wanted: the menu bar's Araçlar holds it, the right click's menu stays short.
         .inContextMenu = false});
}
