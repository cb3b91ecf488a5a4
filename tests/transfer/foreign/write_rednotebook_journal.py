#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a small journal into the folder given first with RedNotebook's own storage code, as the program saves it,
# and a backup of it into the zip file given second, as RedNotebook's backup writes one (its backup module needs GTK,
# so its few lines of zipfile are repeated here). Exits with 77 when RedNotebook is not installed.
import os
import sys
import zipfile

sys.path.append("/usr/share/rednotebook")  # where Debian's package keeps its modules
try:
    from rednotebook import storage
    from rednotebook.data import Month
except ImportError:
    sys.exit(77)

DAYS = {
    (2023, 12, 31): {"text": "Yılın son günü: \"havai fişek\" ve 'kutlama'.\n\n== Başlık ==\n- madde", "Aile": None},
    (2024, 1, 1): {"text": "", "Spor": {"Koşu 5 km": None, "Yüzme": None}, "İzmir": None},
    (2024, 1, 15): {"text": "Çarşamba: ığüşöç İĞÜŞÖÇ #etiket\n  girintili satır"},
}

months = {}
for (year, month, day), content in DAYS.items():
    key = storage.format_year_and_month(year, month)
    months.setdefault(key, Month(year, month))
    months[key].get_day(day).content = content
    months[key].edited = True

journal, backup = sys.argv[1], sys.argv[2]
if not storage.save_months_to_disk(months, journal):
    sys.exit("RedNotebook saved nothing")

with zipfile.ZipFile(backup, mode="w", compression=zipfile.ZIP_DEFLATED) as archive:
    for root, _, files in os.walk(journal):
        for file in files:
            path = os.path.join(root, file)
            archive.write(path, os.path.join("", path[len(journal) :]))
