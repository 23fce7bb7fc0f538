#!/usr/bin/python3
"""Uploads N contacts into a local Radicale with lumora-convert, and syncs the
same N cards from a folder into another, fresh Radicale with vdirsyncer; prints
both side by side: wall time, contacts per second, the client's processor time
and peak memory, and the server's processor time.
Usage: bench_carddav.py LUMORA_CONVERT CONTACTS.csv N"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

PYTHON = "/usr/bin/python3"  # Debian's radicale is a module of the system's Python


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def process_cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Radicale:
    def __init__(self, root, password):
        self.root = root
        self.port = free_port()
        os.makedirs(os.path.join(root, "collections/collection-root/bench/contacts"))
        with open(os.path.join(root, "collections/collection-root/bench/contacts/.Radicale.props"), "w") as props:
            props.write('{"tag": "VADDRESSBOOK", "D:displayname": "Contacts"}')
        with open(os.path.join(root, "users"), "w") as users:
            users.write("bench:%s\n" % password)
        with open(os.path.join(root, "config"), "w") as config:
            config.write("[server]\nhosts = 127.0.0.1:%d\n[auth]\ntype = htpasswd\nhtpasswd_filename = %s/users\n"
                         "htpasswd_encryption = plain\n[storage]\nfilesystem_folder = %s/collections\n"
                         "[rights]\ntype = owner_only\n[logging]\nlevel = warning\n" % (self.port, root, root))
        self.process = subprocess.Popen([PYTHON, "-m", "radicale", "--config", os.path.join(root, "config")])
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        raise SystemExit("Radicale did not start")

    @property
    def url(self):
        return "http://127.0.0.1:%d" % self.port

    def book_folder(self):
        return os.path.join(self.root, "collections/collection-root/bench/contacts")

    def cpu(self):
        return process_cpu_seconds(self.process.pid)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def measured(arguments, environment):
    """Runs a program; returns (wall s, cpu s, peak RSS MB, exit status)."""
    # Standard error to a file: a pipe nobody reads would stop a chatty program.
    with tempfile.TemporaryFile() as errors:
        start = time.monotonic()
        child = subprocess.Popen(arguments, env=environment, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            errors.seek(0)
            sys.stderr.write(errors.read().decode(errors="replace")[-2000:])
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, child.returncode


def main():
    lumora, csv, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    password = "bench-password"
    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    work = tempfile.mkdtemp(prefix="lumora-bench-dav-", dir=base)
    environment = dict(os.environ, LUMORA_PASSWORD=password)
    try:
        ours = Radicale(os.path.join(work, "ours"), password)
        server_before = ours.cpu()
        lumora_run = measured([lumora, "upload", csv, "--server", ours.url, "--user", "bench", "--map", "auto",
                               "--quiet"], environment)
        lumora_server = ours.cpu() - server_before
        cards = os.path.join(work, "cards")
        shutil.copytree(ours.book_folder(), cards, ignore=shutil.ignore_patterns(".Radicale*"))
        ours.stop()
        uploaded = len(os.listdir(cards))

        theirs = Radicale(os.path.join(work, "theirs"), password)
        config = os.path.join(work, "vdirsyncer.conf")
        with open(os.path.join(work, "password"), "w") as secret:
            secret.write(password)
        with open(config, "w") as out:
            out.write('[general]\nstatus_path = "%s/status/"\n[pair bench]\na = "folder"\nb = "server"\n'
                      'collections = null\n[storage folder]\ntype = "filesystem"\npath = "%s/"\nfileext = ".vcf"\n'
                      '[storage server]\ntype = "carddav"\nurl = "%s/bench/contacts/"\nusername = "bench"\n'
                      'password.fetch = ["command", "cat", "%s/password"]\n' % (work, cards, theirs.url, work))
        vdir_environment = dict(os.environ, VDIRSYNCER_CONFIG=config)
        subprocess.run(["vdirsyncer", "discover"], env=vdir_environment, input=b"y\n" * 4,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        server_before = theirs.cpu()
        vdir_run = measured(["vdirsyncer", "sync"], vdir_environment)
        vdir_server = theirs.cpu() - server_before
        synced = len([name for name in os.listdir(theirs.book_folder()) if name.endswith(".vcf")])
        theirs.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("CardDAV upload of %d contacts into a local Radicale (storage in %s)" % (count, base or "/tmp"))
    print("%-22s %8s %10s %10s %10s %10s %7s" % ("client", "wall s", "cards/s", "client cpu", "peak MB",
                                                 "server cpu", "cards"))
    for name, run, server_cpu, cards_there in (("lumora-convert upload", lumora_run, lumora_server, uploaded),
                                               ("vdirsyncer sync", vdir_run, vdir_server, synced)):
        wall, cpu, peak, status = run
        print("%-22s %8.1f %10.0f %10.1f %10.1f %10.1f %7d%s" % (name, wall, cards_there / wall if wall else 0, cpu,
                                                                 peak, server_cpu, cards_there,
                                                                 "" if status == 0 else "  (exit %d)" % status))
    print("lumora-convert upload is %.2fx as fast as vdirsyncer" % (vdir_run[0] / lumora_run[0]))


if __name__ == "__main__":
    main()
