// SPDX-License-Identifier: GPL-3.0-or-later
#include "WeakPasswordQuestion.h"

#include "PasswordStrength.h"

bool WeakPasswordQuestion::allows(Services& services, QWidget* parent, const QString& password) {
    const QStringList reasons = PasswordStrength::weaknesses(password);
    if (reasons.isEmpty())
        return true;
    const QString text = QStringLiteral("Bu şifre kolay tahmin edilebilir: %1.\n"
                                        "Günlüğünüzün bir kopyasını ele geçiren biri onu kısa sürede bulabilir.\n\n"
                                        "Yine de bu şifreyi kullanmak istiyor musunuz?")
                             .arg(reasons.join(QStringLiteral(", ")));
    return services.messages.show(parent, {text, QStringLiteral("Zayıf Şifre"), MessageButtons::YesNo,
                                           MessageIcon::None, MessageAnswer::No}) == MessageAnswer::Yes;
}
