#!/usr/bin/env python3
"""Checks the language files against each other.

Every folder holding .lng files (data/Languages and each plug-in's subfolder) is read; each
file must be well-formed and name the same elements, attributes, list lines and message keys
as the reference file (English.lng), and each message and text must keep the reference's
%s/%d placeholders in the same order. Missing or extra entries are listed in the files' own
format, so they can be pasted and translated. A text left as the reference has it is reported
as untranslated, unless it reads the same in both languages (SAME_IN_EVERY_LANGUAGE).

    tools/check-languages.py [data/Languages]

What each window shows is checked by the test language_coverage_tests, which lists any text
no file names, with its built-in French text.
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%[sd]")

# Texts that read the same in French and English: words both languages share, EXIF tag names
# and the names of file formats.
SAME_IN_EVERY_LANGUAGE = {
    "OK", "Action", "Code", "Extension", "Information", "Photo", "Photos", "Rotation", "Variables",
    "DateTime", "DateTimeDigitized", "DateTimeOriginal", "HEIF", "XMP",
}


def entries(path):
    """(location, attribute) -> value for every attribute below the root."""
    found = {}

    def walk(element, location):
        for child in element:
            if not isinstance(child.tag, str):
                continue
            if child.get("Name") is not None and child.get("Value") is not None:
                found[(location + "/Variables", "Name=" + child.get("Name").lower())] = child.get("Value")
                continue
            if child.get("Index") is not None:  # a list line or a collection item
                for name, value in child.attrib.items():
                    if name != "Index":
                        found[(location, f"[{child.get('Index')}].{name}")] = value
                continue
            here = location + "/" + child.tag
            for name, value in child.attrib.items():
                found[(here, name)] = value
            walk(child, here)

    walk(ET.parse(path).getroot(), "")
    return found


def check_folder(folder):
    files = sorted(folder.glob("*.lng"))
    reference = folder / "English.lng"
    if not files or not reference.exists():
        return 0
    problems = 0
    expected = entries(reference)
    for path in files:
        if path == reference:
            continue
        try:
            actual = entries(path)
        except ET.ParseError as error:
            print(f"{path}: not well-formed: {error}")
            problems += 1
            continue
        for key in sorted(set(expected) - set(actual)):
            print(f"{path}: missing {key[0]} {key[1]} (English: {expected[key]!r})")
            problems += 1
        for key in sorted(set(actual) - set(expected)):
            print(f"{path}: not in {reference.name}: {key[0]} {key[1]}")
            problems += 1
        for key in sorted(set(expected) & set(actual)):
            if PLACEHOLDER.findall(expected[key]) != PLACEHOLDER.findall(actual[key]):
                print(f"{path}: placeholders differ at {key[0]} {key[1]}: {actual[key]!r} / {expected[key]!r}")
                problems += 1
            elif actual[key] == expected[key] and re.search(r"[^\W\d_]{2}", actual[key]) \
                    and actual[key] not in SAME_IN_EVERY_LANGUAGE:
                print(f"{path}: untranslated {key[0]} {key[1]}: {actual[key]!r} as in {reference.name}")
                problems += 1
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "data" / "Languages")
    problems = sum(check_folder(folder) for folder in [root, *sorted(p for p in root.iterdir() if p.is_dir())])
    print(f"{problems} problem(s)" if problems else "language files agree")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
