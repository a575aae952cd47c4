#!/usr/bin/env python3
# Writes the expected value of every XML and binary property list of the corpus, as read by
# python3's plistlib, with the two places where the platform reads differently put right
# (a one-entry CF$UID map in XML is a UID; in binary maps the first of repeated keys wins).
# Run once: make-fixtures.py CORPUS_DIR OUT_DIR
import base64, datetime, json, math, os, plistlib, sys

def convert(value):
    if isinstance(value, bool):
        return value
    if isinstance(value, int):
        return {"$int": str(value)}
    if isinstance(value, float):
        return {"$real": "nan" if math.isnan(value) else repr(value)}
    if isinstance(value, str):
        return value
    if isinstance(value, bytes):
        return {"$data": base64.b64encode(value).decode()}
    if isinstance(value, datetime.datetime):
        return {"$date": value.strftime("%Y-%m-%dT%H:%M:%SZ")}
    if isinstance(value, plistlib.UID):
        return {"$uid": value.data}
    if isinstance(value, list):
        return [convert(v) for v in value]
    if isinstance(value, dict):
        if list(value) == ["CF$UID"] and isinstance(value["CF$UID"], int):
            return {"$uid": value["CF$UID"]}
        return {"$dict": [[k, convert(v)] for k, v in value.items()]}
    raise TypeError(type(value))

corpus, out = sys.argv[1], sys.argv[2]
for folder in ("plist", "strings"):
    for name in sorted(os.listdir(os.path.join(corpus, folder))):
        data = open(os.path.join(corpus, folder, name), "rb").read()
        if not (data.startswith(b"bplist0") or data.lstrip().startswith(b"<?xml")):
            continue
        value = plistlib.loads(data)
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(convert(value), f, ensure_ascii=False, indent=1)
            f.write("\n")
