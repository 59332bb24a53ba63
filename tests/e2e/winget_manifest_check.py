#!/usr/bin/python3
"""Checks a winget manifest set as the winget-pkgs validation would: the
three files parse as YAML, carry the keys schema 1.6 requires with values of
the allowed forms, agree with one another and with the folder they lie in,
and name the setup by its real SHA-256.

  winget_manifest_check.py <release dir> <version> <expected URL or PLACEHOLDER>

Prints one line per failed check; exits 1 if any failed."""
import hashlib
import os
import re
import sys

import yaml  # python3-yaml, from tools/deps.sh

release, version, expected_url = sys.argv[1:4]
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
        docs[kind] = yaml.safe_load(texts[kind])
    except yaml.YAMLError as e:
        failures.append("%s does not parse: %s" % (name, e))
        docs[kind] = {}
    check(isinstance(docs[kind], dict), "%s is a mapping" % name)
    check(texts[kind].startswith("# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.1.6.0.schema.json"
                                 % kind), "%s names its schema" % name)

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
    check(re.fullmatch(r"\d+\.\d+\.\d+", mv) is not None and tuple(map(int, mv.split("."))) >= (1, 6, 0),
          "%s: ManifestVersion %s is 1.6.0 or later" % (kind, mv))
    check(d.get("PackageIdentifier") == ident and id_pattern.match(str(d.get("PackageIdentifier", ""))),
          "%s: PackageIdentifier is %s" % (kind, ident))
    check(str(d.get("PackageVersion")) == version, "%s: PackageVersion is %s" % (kind, version))

check(docs["version"].get("DefaultLocale") == docs["defaultLocale"].get("PackageLocale") == "en-US",
      "the default locale is the locale file's")

loc = docs["defaultLocale"]
check(loc.get("License") == "MIT", "License is MIT")
check(len(str(loc.get("ShortDescription", ""))) <= 256, "ShortDescription at most 256 characters")
check(len(str(loc.get("Description", ""))) <= 10000, "Description at most 10000 characters")
for tag in loc.get("Tags", []):
    check(re.fullmatch(r"[a-z0-9-]{1,40}", str(tag)) is not None, "tag %r: lower case, no spaces" % tag)

inst = docs["installer"]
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
    if "ElevationRequirement" in i:
        check(i["ElevationRequirement"] in ("elevationRequired", "elevationProhibited", "elevatesSelf"),
              "%s: ElevationRequirement allowed" % scope)
    if expected_url == "PLACEHOLDER":
        check(".invalid/" in url, "%s: the placeholder URL cannot resolve" % scope)
    else:
        check(url == expected_url, "%s: InstallerUrl is %s" % (scope, expected_url))
url_lines = [l for l in texts["installer"].splitlines() if l.strip().startswith("InstallerUrl:")]
marked = [("# PLACEHOLDER" in l) for l in url_lines]
check(len(url_lines) == 2 and all(m == (expected_url == "PLACEHOLDER") for m in marked),
      "the URL lines are marked as placeholders exactly when they are")

for f in failures:
    print("FAILED: " + f)
print("manifest: %d failed" % len(failures))
sys.exit(1 if failures else 0)
