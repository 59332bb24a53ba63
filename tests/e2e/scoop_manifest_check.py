#!/usr/bin/python3
"""Checks the release's Scoop manifest as the Extras bucket's checks would:
valid against Scoop's own JSON schema (vendored in schemas/scoop), the
version, home page and licence of the release, the portable zip by its URL
and real SHA-256, no `bin` or `shortcuts` (a .scr is neither a command nor
a program to start), notes that say how to choose the saver where Scoop put
it, and the placeholder comment exactly when the URLs are placeholders.

  scoop_manifest_check.py <release dir> <version> <expected zip URL or PLACEHOLDER> <expected project URL>

Prints one line per failed check; exits 1 if any failed."""
import hashlib
import json
import os
import sys

import jsonschema  # python3-jsonschema, from tools/deps.sh

release, version, expected_url, expected_project = sys.argv[1:5]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "schemas", "scoop", "schema.json"), encoding="utf-8") as f:
    schema = json.load(f)
with open(os.path.join(release, "scoop", "horalux.json"), encoding="utf-8") as f:
    text = f.read()
manifest = json.loads(text)
for error in jsonschema.Draft7Validator(schema).iter_errors(manifest):
    failures.append("against the schema: %s at %s" % (error.message, "/".join(map(str, error.path))))

zip_name = "horalux-%s-portable.zip" % version
with open(os.path.join(release, zip_name), "rb") as f:
    zip_sha = hashlib.sha256(f.read()).hexdigest()
check(manifest.get("version") == version, "version is %s" % version)
check(manifest.get("homepage") == expected_project, "homepage is %s" % expected_project)
licence = manifest.get("license", {})
check(isinstance(licence, dict) and licence.get("identifier") == "MIT", "license is MIT")
check(str(licence.get("url", "")).endswith("/LICENSE.txt"), "the licence's URL names LICENSE.txt of the release")
url = str(manifest.get("url", ""))
check(url.startswith("https://") and url.endswith("/" + zip_name), "url %s is an https URL of the zip" % url)
if expected_url == "PLACEHOLDER":
    check(".invalid/" in url, "the placeholder URL cannot resolve")
else:
    check(url == expected_url, "url is %s" % expected_url)
check(str(manifest.get("hash", "")).lower() == zip_sha, "hash is the zip's SHA-256 (%s)" % zip_sha)
for key in ("bin", "shortcuts", "installer", "architecture"):
    check(key not in manifest, "no %s" % key)
notes = "\n".join(manifest.get("notes", []))
check("desk.cpl,InstallScreenSaver" in notes and "$dir\\horalux.scr" in notes,
      "the notes say how to choose the saver in Scoop's folder")
uninstall = "\n".join(manifest.get("pre_uninstall", []))
check("SCRNSAVE.EXE" in uninstall and "$cmd -eq 'uninstall'" in uninstall,
      "uninstalling clears the choice of this copy (not on an update)")
placeholders = ".invalid/" in url or ".invalid/" in str(manifest.get("homepage"))
check(("PLACEHOLDER" in str(manifest.get("##", ""))) == placeholders,
      "the comment marks the placeholders exactly when there are some")
check(text.endswith("}\n") and "\t" not in text, "four-space JSON, as the bucket keeps it")

for f in failures:
    print("FAILED: " + f)
print("scoop manifest: %d failed" % len(failures))
sys.exit(1 if failures else 0)
