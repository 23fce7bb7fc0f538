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
    if not android or not os.access(android, os.X_OK):
        missing.append("android (%s)" % (android or "no android-vcf given"))
    if missing:
        print("%s: readers not installed: %s (run scripts/install-interop-deps.sh)" % (what, ", ".join(missing)))
        return None
    return module, DESKTOP + ["android"]
