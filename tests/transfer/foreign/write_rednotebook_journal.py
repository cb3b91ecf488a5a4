#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a small journal into the folder given first with RedNotebook's own storage code, as the program saves it.
# Exits with 77 when RedNotebook is not installed.
import sys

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

if not storage.save_months_to_disk(months, sys.argv[1]):
    sys.exit("RedNotebook saved nothing")
