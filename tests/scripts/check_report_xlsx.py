#!/usr/bin/env python3
"""Reads a report workbook back with openpyxl and checks what a spreadsheet
reader sees: the sheet names, number formats, texts kept as texts, pictures.
Usage: check_report_xlsx.py FILE.xlsx EXPECTED_SHEET_NAME..."""
import re
import sys
import zipfile

import openpyxl


def main():
    path, want_sheets = sys.argv[1], sys.argv[2:]
    wb = openpyxl.load_workbook(path)
    errors = []

    def check(cond, what):
        if not cond:
            errors.append(what)

    check(wb.sheetnames == want_sheets, f"sheets {wb.sheetnames} != {want_sheets}")
    check(wb.active.title == want_sheets[0], "sheet 1 is not the active one")
    first = wb.worksheets[0]
    check(str(first["A1"].value).startswith("Reporte de Orvanta para"), "title in A1")
    check(first["A1"].font.sz == 15, "title font size")
    check(first["B8"].value == 6 and first["B8"].data_type == "n", "action count as a number")
    check(wb.worksheets[1].max_row == 1 and wb.worksheets[1]["A1"].value is None, "Todos is empty")

    sheet = wb.worksheets[2]
    texts, formats = {}, {}
    for row in sheet.iter_rows():
        for c in row:
            if c.value is not None:
                texts.setdefault(c.value, c)
    # A name that looks like a formula stays a text.
    check("=x" in texts and texts["=x"].data_type == "s", "'=x' kept as text")
    check("Phi" in texts, "flows header")
    phi = texts["Phi"]
    flow = sheet.cell(row=phi.row + 1, column=phi.column)
    check(flow.data_type == "n" and flow.number_format == "0.0000", f"flow format {flow.number_format}")
    peso = texts["Peso"]
    weight = sheet.cell(row=peso.row, column=peso.column + 1)
    check(weight.number_format == "0.00", f"weight format {weight.number_format}")
    # Evaluations in their criterion's decimals: "0" or "0." and zeros.
    ev = texts["Evaluaciones"]
    cell = sheet.cell(row=ev.row + 3, column=3)
    check(cell.data_type == "n" and re.fullmatch(r"0(\.0+)?", cell.number_format),
          f"evaluation format {cell.number_format}")

    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        media = [n for n in names if n.startswith("xl/media/")]
        drawings = [n for n in names if n.startswith("xl/drawings/drawing")]
        check(len(media) >= 7, f"pictures: {media}")
        check(len(drawings) == len(want_sheets) - 2, f"one drawing per scenario sheet: {drawings}")
    if errors:
        print("\n".join(errors))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
