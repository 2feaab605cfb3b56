#!/usr/bin/python3
"""check-firewalld-service.py WORK

Reads the firewalld service of the packages that build-package.sh unpacked
into WORK/root with firewalld's own reader (Debian package python3-firewall),
from the folder firewalld takes the services of installed packages from, as
firewalld does when it starts. The service must be named fwupgrade, so that
`firewall-cmd --add-service=fwupgrade` finds it, and let in exactly what the
search needs: UDP from source port 916, the port the routers answer from, and
nothing else (no local port, no protocol, no helper). Then the same reading
over doctored copies shows that the check sees a wrong rule and a broken file.

Runs with the system's python3, where python3-firewall installs its modules.
"""

import os
import sys
import tempfile

try:
    from firewall import config
    from firewall.core.io.service import service_reader
except ImportError as error:
    sys.exit(f"FAIL: firewalld's reader is missing (Debian package python3-firewall): {error}")

EXPECTED_SOURCE_PORTS = [("916", "udp")]
SERVICE_FILE = "fwupgrade.xml"


def faults_of(folder):
    """What is wrong with SERVICE_FILE in folder, as firewalld reads it."""
    try:
        service = service_reader(SERVICE_FILE, folder)
    except Exception as error:  # firewalld's own errors, and a missing file
        return [f"firewalld cannot read it: {error}"]
    faults = []
    if service.name != "fwupgrade":
        faults.append(f"its name is {service.name!r}, not 'fwupgrade'")
    if sorted(service.source_ports) != EXPECTED_SOURCE_PORTS:
        faults.append(f"it lets in from source ports {service.source_ports}, not {EXPECTED_SOURCE_PORTS}")
    for what, value in (("local ports", service.ports), ("protocols", service.protocols),
                        ("helpers", service.helpers), ("modules", service.modules),
                        ("included services", service.includes), ("destinations", service.destination)):
        if value:
            faults.append(f"it also opens {what}: {value}")
    if not service.short or not service.description:
        faults.append("it has no short name or no description for firewall-config to show")
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check-firewalld-service.py WORK")
    root = os.path.join(sys.argv[1], "root")
    # The folder under /usr that firewalld reads, inside the unpacked tree.
    folder = root + config.FIREWALLD_SERVICES
    failures = [f"{SERVICE_FILE}: {fault}" for fault in faults_of(folder)]

    with open(os.path.join(folder, SERVICE_FILE), encoding="utf-8") as f:
        text = f.read()
    source_port = '<source-port port="916" protocol="udp"/>'
    # Rows: what is doctored, the text, a word the fault must name.
    doctored = [
        ("a local port instead of the source port",
         text.replace(source_port, '<port port="916" protocol="udp"/>'), "source ports"),
        ("TCP instead of UDP", text.replace('protocol="udp"', 'protocol="tcp"'), "source ports"),
        ("a second source port", text.replace(source_port, source_port + '<source-port port="53" protocol="udp"/>'),
         "source ports"),
        ("an unclosed element", text.replace("</service>", ""), "cannot read"),
    ]
    with tempfile.TemporaryDirectory() as scratch:
        for what, changed, word in doctored:
            if changed == text:
                failures.append(f"doctoring '{what}' changed nothing: the service file is not as expected")
                continue
            with open(os.path.join(scratch, SERVICE_FILE), "w", encoding="utf-8") as f:
                f.write(changed)
            faults = faults_of(scratch)
            if not any(word in fault for fault in faults):
                failures.append(f"with {what} the check still passed: {faults or 'no fault'}")
            else:
                print(f"with {what}: {'; '.join(faults)}")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{config.FIREWALLD_SERVICES}/{SERVICE_FILE}: firewalld reads service 'fwupgrade', "
          f"source ports {EXPECTED_SOURCE_PORTS}, nothing else")


if __name__ == "__main__":
    main()
