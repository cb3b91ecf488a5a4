// SPDX-License-Identifier: GPL-3.0-or-later
// "&Kurtarma anahtarı..." on the Araçlar menu: asks for the password, then makes a new recovery key and shows it.
// Until a key is confirmed the notices line says so once a day.
#pragma once

struct CapabilityHost;

void addRecoveryKeyCommand(CapabilityHost& host);
