"""Uploads N contacts with lumora-convert upload to the scripted CardDAV
server of the tests (on loopback; it answers at once and keeps the cards in
memory), and PUTs the same cards there with curl over as many kept-alive
connections; rounds alternate, each against a fresh server. Prints each
client's processor time per card, best of the rounds, the ratio, and a
TABLE row for bench-table.sh. The upload also reads the sheet and composes
the cards, which curl is spared: the ratio is the whole client's cost.
Usage: bench_upload_curl.py LUMORA_CONVERT CONTACTS.csv N [ROUNDS]"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FAKE_SERVER = os.path.join(ROOT, "tests", "carddav", "fakedav.py")
PASSWORD = "secret"
CONNECTIONS = 8  # as many as the upload keeps open


def cpu_of(command, **kwargs):
    """Runs the command; its processor time (user + system) in seconds."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, **kwargs)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit("%s failed with %d" % (command[0], process.returncode))
    return usage.ru_utime + usage.ru_stime


class FakeServer:
    def __init__(self, folder):
        self.log = os.path.join(folder, "requests.log")
        ports = os.path.join(folder, "ports")
        for path in (self.log, ports):
            if os.path.exists(path):
                os.remove(path)
        self.process = subprocess.Popen([sys.executable, FAKE_SERVER, "--log", self.log, "--ports", ports,
                                         "--password", PASSWORD])
        deadline = time.monotonic() + 30
        while not os.path.exists(ports):
            if time.monotonic() > deadline:
                raise SystemExit("the scripted server did not start")
            time.sleep(0.05)
        with open(ports) as text:
            self.port = int(text.read().split()[0])

    def puts(self):
        with open(self.log) as lines:
            return sum(1 for line in lines if '"PUT"' in line and '"password": true' in line)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def main():
    if len(sys.argv) not in (4, 5):
        raise SystemExit(__doc__)
    convert, source, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rounds = int(sys.argv[4]) if len(sys.argv) == 5 else 3
    work = tempfile.mkdtemp(prefix="lumora-upload-bench-")
    try:
        csv = os.path.join(work, "contacts.csv")
        with open(source, encoding="utf-8") as whole, open(csv, "w", encoding="utf-8") as part:
            for number, line in enumerate(whole):
                if number > count:
                    break
                part.write(line)
        password = os.path.join(work, "password")
        with open(password, "w") as out:
            out.write(PASSWORD + "\n")
        cards = os.path.join(work, "cards")
        os.mkdir(cards)
        subprocess.run([convert, "convert", csv, "--output", cards, "--vcard", "3.0", "--quiet", "--map", "auto"],
                       check=True)
        files = sorted(os.listdir(cards))
        best = {"lumora-convert upload": None, "curl": None}
        for _ in range(rounds):
            for client in best:
                server = FakeServer(work)
                try:
                    url = "http://127.0.0.1:%d/" % server.port
                    if client == "curl":
                        config = os.path.join(work, "curl.config")
                        with open(config, "w") as out:
                            out.write('user = "alice:%s"\nheader = "Content-Type: text/vcard"\nsilent\nfail\n'
                                      % PASSWORD)
                            for number, name in enumerate(files):
                                out.write('url = "%salice/book/c%d.vcf"\nupload-file = "%s"\noutput = "/dev/null"\n'
                                          % (url, number, os.path.join(cards, name)))
                        cpu = cpu_of(["curl", "--silent", "--parallel", "--parallel-max", str(CONNECTIONS), "--config", config])
                    else:
                        cpu = cpu_of([convert, "upload", csv, "--map", "auto", "--server", url, "--user", "alice",
                                      "--password-file", password, "--quiet"])
                    if server.puts() < count:
                        raise SystemExit("%s sent %d of %d cards" % (client, server.puts(), count))
                finally:
                    server.stop()
                best[client] = cpu if best[client] is None else min(best[client], cpu)
        print("Upload of %d cards to the scripted server on loopback, best of %d alternating rounds" % (count, rounds))
        for client, cpu in best.items():
            print("  %-24s %7.3f s cpu  %6.0f us per card" % (client, cpu, cpu / count * 1e6))
        ratio = best["lumora-convert upload"] / best["curl"]
        print("  ratio: %.2fx cpu (goal <= 1.5x)" % ratio)
        print("TABLE\tupload, processor time per card vs curl (%d cards)\t%.2fx\t<= 1.5x" % (count, ratio))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
