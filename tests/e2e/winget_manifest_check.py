#!/usr/bin/python3
"""Checks a winget manifest set as the winget-pkgs validation would: the
three files parse as YAML, are valid against the official JSON schemas of
their ManifestVersion (vendored in schemas/winget-1.10.0), carry the keys
the package needs with values of the allowed forms, agree with one another
and with the folder they lie in, name the setup by its real SHA-256, and
take their links, date and notes from the release.

  winget_manifest_check.py <release dir> <version> <expected setup URL or PLACEHOLDER>
                           <expected project URL> <expected release date>

Prints one line per failed check; exits 1 if any failed."""
import hashlib
import json
import os
import re
import sys
import zipfile

import jsonschema  # python3-jsonschema, from tools/deps.sh
import yaml  # python3-yaml, from tools/deps.sh



class Loader(yaml.SafeLoader):
    """YAML as winget reads it: a date stays text, for the schema to judge."""


Loader.yaml_implicit_resolvers = {
    first: [(tag, rx) for tag, rx in resolvers if tag != "tag:yaml.org,2002:timestamp"]
    for first, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()
}

release, version, expected_url = sys.argv[1:4]
# The project's page and the release date the manifests must carry.
expected_project, expected_date = sys.argv[4:6]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


ident = "Horalux.Horalux"
folder = os.path.join(release, "manifests", "h", "Horalux", "Horalux", version)
setup = os.path.join(release, "horalux-%s-setup.exe" % version)
with open(setup, "rb") as f:
    setup_sha = hashlib.sha256(f.read()).hexdigest()

files = {
    "version": ident + ".yaml",
    "installer": ident + ".installer.yaml",
    "defaultLocale": ident + ".locale.en-US.yaml",
}
check(sorted(os.listdir(folder)) == sorted(files.values()), "the folder holds exactly the three files")
docs, texts = {}, {}
for kind, name in files.items():
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        texts[kind] = f.read()
    try:
        docs[kind] = yaml.load(texts[kind], Loader=Loader)
    except yaml.YAMLError as e:
        failures.append("%s does not parse: %s" % (name, e))
        docs[kind] = {}
    check(isinstance(docs[kind], dict), "%s is a mapping" % name)
    check(texts[kind].startswith("# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.1.10.0.schema.json"
                                 % kind), "%s names its schema" % name)
    schema_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), "schemas", "winget-1.10.0",
                               "manifest.%s.1.10.0.json" % kind)
    with open(schema_file, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
    for error in validator.iter_errors(docs[kind]):
        failures.append("%s against the schema: %s at %s" % (name, error.message, "/".join(map(str, error.path))))

id_pattern = re.compile(r'^[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}(\.[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}){1,7}$')
required = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName",
                      "License", "ShortDescription", "ManifestType", "ManifestVersion"],
}
for kind, keys in required.items():
    d = docs[kind]
    for k in keys:
        check(k in d and d[k] not in (None, "", []), "%s: %s present" % (kind, k))
    check(d.get("ManifestType") == kind, "%s: ManifestType is %s" % (kind, kind))
    mv = str(d.get("ManifestVersion", "0"))
    check(mv == "1.10.0", "%s: ManifestVersion %s is 1.10.0" % (kind, mv))
    check(d.get("PackageIdentifier") == ident and id_pattern.match(str(d.get("PackageIdentifier", ""))),
          "%s: PackageIdentifier is %s" % (kind, ident))
    check(str(d.get("PackageVersion")) == version, "%s: PackageVersion is %s" % (kind, version))

check(docs["version"].get("DefaultLocale") == docs["defaultLocale"].get("PackageLocale") == "en-US",
      "the default locale is the locale file's")

loc = docs["defaultLocale"]
check(loc.get("License") == "MIT", "License is MIT")
check(loc.get("Publisher") == "The Horalux developers", "Publisher is the copyright holder")
check("The Horalux developers" in str(loc.get("Copyright")), "the Copyright names the publisher")
for key in ("PublisherUrl", "PackageUrl"):
    check(loc.get(key) == expected_project, "%s is %s" % (key, expected_project))
setup_folder = expected_url.rsplit("/", 1)[0] if expected_url != "PLACEHOLDER" else None
for key, file in (("LicenseUrl", "LICENSE.txt"), ("ReleaseNotesUrl", "RELEASE-NOTES.txt")):
    url = str(loc.get(key, ""))
    check(url.endswith("/" + file) and os.path.isfile(os.path.join(release, file)),
          "%s %s names a file of the release" % (key, url))
    if setup_folder:
        check(url == setup_folder + "/" + file, "%s lies beside the setup" % key)
with open(os.path.join(release, "RELEASE-NOTES.txt"), encoding="utf-8-sig") as f:
    release_notes = f.read().replace("\r\n", "\n")
notes = str(loc.get("ReleaseNotes", "")).strip()
check(len(notes) > 0 and notes in release_notes, "ReleaseNotes are the release's notes")
check(len(str(loc.get("ShortDescription", ""))) <= 256, "ShortDescription at most 256 characters")
check(len(str(loc.get("Description", ""))) <= 10000, "Description at most 10000 characters")
for tag in loc.get("Tags", []):
    check(re.fullmatch(r"[a-z0-9-]{1,40}", str(tag)) is not None, "tag %r: lower case, no spaces" % tag)

inst = docs["installer"]
check(str(inst.get("ReleaseDate")) == expected_date, "ReleaseDate is %s (%s)" % (expected_date, inst.get("ReleaseDate")))
check(inst.get("MinimumOSVersion") == "6.1.7601.0", "MinimumOSVersion is Windows 7 SP1")
entries = inst.get("AppsAndFeaturesEntries", [])
check(len(entries) == 1 and entries[0].get("Publisher") == loc.get("Publisher")
      and entries[0].get("DisplayVersion") == version, "the Apps and Features entry: publisher and version")
check(inst.get("InstallerType") == "nullsoft", "InstallerType is nullsoft")
switches = inst.get("InstallerSwitches", {})
check(switches.get("Silent") == "/S" and switches.get("SilentWithProgress") == "/S", "silent switches are /S")
check(inst.get("UpgradeBehavior") in ("install", "uninstallPrevious", "deny"), "UpgradeBehavior allowed")
installers = inst.get("Installers", [])
check(sorted(i.get("Scope") for i in installers) == ["machine", "user"], "one installer per scope")
custom = {i.get("Scope"): i.get("InstallerSwitches", {}).get("Custom") for i in installers}
check(custom == {"machine": "/ALLUSERS", "user": "/CURRENTUSER"}, "each scope passes its way to install: %r" % custom)
for i in installers:
    scope = i.get("Scope")
    check(i.get("Architecture") in ("x86", "x64", "arm", "arm64", "neutral"), "%s: Architecture allowed" % scope)
    sha = str(i.get("InstallerSha256", ""))
    check(re.fullmatch(r"[0-9A-Fa-f]{64}", sha) is not None, "%s: InstallerSha256 is 64 hex digits" % scope)
    check(sha.lower() == setup_sha, "%s: InstallerSha256 is the setup's (%s)" % (scope, setup_sha))
    url = str(i.get("InstallerUrl", ""))
    check(re.fullmatch(r"https://\S+", url) is not None and url.endswith("/horalux-%s-setup.exe" % version),
          "%s: InstallerUrl %s is an https URL of the setup" % (scope, url))
    if scope == "user":
        meta = i.get("InstallationMetadata", {})
        check(meta.get("DefaultInstallLocation") == "%LOCALAPPDATA%\\Programs\\Horalux",
              "user: DefaultInstallLocation is the local programs folder")
        files = {f.get("RelativeFilePath"): f for f in meta.get("Files", [])}
        check(sorted(files) == ["LICENSE.txt", "THIRD-PARTY.txt", "horalux.scr", "uninstall.exe"],
              "user: the installed files listed: %s" % sorted(files))
        with zipfile.ZipFile(os.path.join(release, "horalux-%s-portable.zip" % version)) as z:
            saver_sha = hashlib.sha256(z.read("horalux.scr")).hexdigest()
        check(str(files.get("horalux.scr", {}).get("FileSha256", "")).lower() == saver_sha,
              "user: the saver's FileSha256 is the shipped saver's")
        check(files.get("uninstall.exe", {}).get("FileType") == "uninstall", "user: the uninstaller is named so")
    if "ElevationRequirement" in i:
        check(i["ElevationRequirement"] in ("elevationRequired", "elevationProhibited", "elevatesSelf"),
              "%s: ElevationRequirement allowed" % scope)
    if expected_url == "PLACEHOLDER":
        check(".invalid/" in url, "%s: the placeholder URL cannot resolve" % scope)
    else:
        check(url == expected_url, "%s: InstallerUrl is %s" % (scope, expected_url))
url_lines = [l for l in texts["installer"].splitlines() if l.strip().startswith("InstallerUrl:")]
url_lines += [l for l in texts["defaultLocale"].splitlines() if re.match(r"(LicenseUrl|ReleaseNotesUrl):", l)]
marked = [("# PLACEHOLDER" in l) for l in url_lines]
check(len(url_lines) == 4 and all(m == (expected_url == "PLACEHOLDER") for m in marked),
      "the release URL lines are marked as placeholders exactly when they are")
project_lines = [l for l in texts["defaultLocale"].splitlines() if re.match(r"(PublisherUrl|PackageUrl):", l)]
check(len(project_lines) == 2 and all(("# PLACEHOLDER" in l) == (".invalid/" in expected_project)
                                      for l in project_lines),
      "the project URL lines are marked as placeholders exactly when they are")

for f in failures:
    print("FAILED: " + f)
print("manifest: %d failed" % len(failures))
sys.exit(1 if failures else 0)
