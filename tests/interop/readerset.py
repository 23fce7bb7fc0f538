"""The readers the date run hands its files to: the harness's desktop
readers under PREFIX and Android's importer."""
import importlib.machinery
import os

HERE = os.path.dirname(os.path.realpath(__file__))
DESKTOP = ["vobject", "kcontacts", "eds", "icaljs", "ezvcard", "sabre", "textvcard"]


def open_readers(prefix, android, what):
    """(the read-vcf module, reader names), or None after saying which
    readers are missing; `what` names the run."""
    os.environ["VCARD_READERS_PREFIX"] = os.path.abspath(prefix)
    module = importlib.machinery.SourceFileLoader("read_vcf", os.path.join(HERE, "readers", "read-vcf")).load_module()
    missing = [r for r in DESKTOP if r not in module.available()]
    with_android = android_state(android, what, missing)
    if missing:
        print("%s: readers not installed: %s (run scripts/install-interop-deps.sh)" % (what, ", ".join(missing)))
        return None
    return module, DESKTOP + (["android"] if with_android else [])


def android_state(android, what, missing):
    """True when Android's importer is built. Its sources come from the
    network, so a machine that could not clone them (the build leaves a
    note beside the importer) runs without it and says so; any other
    absence is a missing reader."""
    if android and os.access(android, os.X_OK):
        return True
    note = os.path.join(os.path.dirname(os.path.dirname(android or "")), "android-unavailable")
    if android and os.path.isfile(note):
        with open(note) as f:
            print("%s: WITHOUT Android's importer: %s" % (what, f.read().strip()))
        return False
    missing.append("android (%s)" % (android or "no android-vcf given"))
    return False
