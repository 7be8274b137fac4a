#!/usr/bin/env bash
# A private CUPS scheduler for the print tests, with one cups-pdf queue as its default
# printer. Everything it keeps (configuration, spool, logs, its socket, the PDFs the queue
# writes) lives in DIR; a CUPS already running on the machine is neither used nor touched.
#
#   scripts/cups-test.sh start DIR QUEUE   start it (after stopping one left in DIR)
#   scripts/cups-test.sh stop DIR QUEUE    stop it; DIR stays for a look at its logs
#
# Clients reach it with CUPS_SERVER=DIR/cups.sock (and CUPS_SERVERROOT=DIR, so that no
# client.conf or lpoptions of the machine picks another printer). The queue writes each
# job as a PDF into DIR/PDF, named after its title and job number.
#
# The one file outside DIR: the cups-pdf backend reads its settings only from the system's
# configuration folder, so the output folder is set in /etc/cups/cups-pdf-QUEUE.conf, the
# file that backend reads for a device named cups-pdf:/QUEUE. Start writes it and stop
# removes it; the machine's own cups-pdf.conf and its queues keep theirs. QUEUE should
# differ between build folders so that two of them never share it.
#
# Where the scheduler cannot run here (not root: it runs the cups-pdf backend as root and
# its filters as lp; or the packages of scripts/deps.sh are missing), start writes the
# reason to DIR/unavailable and succeeds, and the print tests skip with that reason.
set -euo pipefail

usage() {
    echo "usage: $0 start|stop DIR QUEUE" >&2
    exit 2
}
[ $# -eq 3 ] || usage
action=$1
dir=$2
queue=$3
[[ "$dir" = /* ]] || usage
[[ "$queue" =~ ^[A-Za-z0-9_-]+$ ]] || usage

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
backend_conf=/etc/cups/cups-pdf-$queue.conf
pidfile=$dir/state/cupsd.pid

# Stops the scheduler whose pid file is in DIR, if that process is still this scheduler.
stop_scheduler() {
    [ -f "$pidfile" ] || return 0
    local pid
    pid=$(cat "$pidfile" 2>/dev/null || true)
    [[ "$pid" =~ ^[0-9]+$ ]] || return 0
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$dir/cupsd.conf"; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$pidfile"
}

if [ "$action" = stop ]; then
    stop_scheduler
    rm -f "$backend_conf"
    exit 0
fi
[ "$action" = start ] || usage

stop_scheduler
# A fresh folder of this run: mkdir fails on anything already at that name again.
rm -rf "$dir"
mkdir -m 0750 "$dir"

unavailable() {
    echo "$*" >"$dir/unavailable"
    echo "private CUPS not started: $*"
    exit 0
}
[ "$(id -u)" -eq 0 ] || unavailable "needs root (the cups-pdf backend runs as root)"
for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/bin/lpstat /usr/lib/cups/backend/cups-pdf "$ppd"; do
    [ -e "$tool" ] || unavailable "$tool is missing (scripts/deps.sh installs it)"
done
if ! getent passwd lp >/dev/null || ! getent group lp >/dev/null; then
    unavailable "no user and group lp"
fi
# The socket's path must fit a Unix socket address.
[ ${#dir} -le 90 ] || { echo "folder name too long for a socket: $dir" >&2; exit 1; }

# The scheduler refuses folders that others may write; its filters run as lp and read the
# spooled jobs, so lp gets in through the group.
mkdir -p "$dir"/{ppd,spool/tmp,cache,state,log,ssl,PDF,cups-pdf-spool}
chgrp -R lp "$dir"
chmod 0750 "$dir" "$dir"/{ppd,cache,state,log,ssl}
chmod 0710 "$dir/spool"
chmod 0770 "$dir/spool/tmp"
chmod 0700 "$dir/PDF" "$dir/cups-pdf-spool"
# Each folder on the way to DIR must let lp through.
parent=$(dirname "$dir")
while [ "$parent" != / ]; do
    perms=$(stat -c %A "$parent")
    [ "${perms:9:1}" = x ] || [ "${perms:9:1}" = t ] || {
        echo "lp cannot enter $parent; choose a folder that others may enter" >&2
        exit 1
    }
    parent=$(dirname "$parent")
done

cat >"$dir/cups-files.conf" <<EOF
User lp
Group lp
SystemGroup root
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerKeychain $dir/ssl
CreateSelfSignedCerts no
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
LogFileGroup lp
Printcap $dir/printcap
FileDevice No
EOF
cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
WebInterface No
LogLevel info
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
# Each job's PDF is named after its job number, so two jobs of the same title never share
# a file; the files are the printing user's alone.
cat >"$backend_conf" <<EOF
Out $dir/PDF
AnonDirName $dir/PDF
Spool $dir/cups-pdf-spool
Log $dir/log
Grp lp
Label 1
UserUMask 0077
AnonUMask 0077
EOF

# The queue's printable area stops short of the paper's edges, as a real printer's does:
# on Letter 0.25 inch left, right and bottom and 0.5 inch at the top (the print test
# expects these), so that the test sees the page placed from the printable area's corner.
sed 's|^\*ImageableArea Letter/US Letter: .*|*ImageableArea Letter/US Letter: "18 18 594 756"|' \
    "$ppd" >"$dir/queue.ppd"
grep -q '^\*ImageableArea Letter/US Letter: "18 18 594 756"' "$dir/queue.ppd" || {
    echo "$ppd has no Letter imageable area to set" >&2
    exit 1
}

/usr/sbin/cupsd -c "$dir/cupsd.conf" -s "$dir/cups-files.conf"
export CUPS_SERVER=$dir/cups.sock CUPS_SERVERROOT=$dir
for _ in $(seq 100); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
done
lpstat -r >/dev/null || {
    echo "the private CUPS did not start; its log:" >&2
    cat "$dir/log/error_log" >&2 || true
    exit 1
}
# Letter paper; PDF pages go to PostScript through cairo, since the other renderers turn
# the fonts into Type 3 glyphs whose text pdftotext cannot read back.
# (lpadmin's notice that printer drivers are deprecated is left out.)
if ! out=$(lpadmin -p "$queue" -v "cups-pdf:/$queue" -P "$dir/queue.ppd" -o PageSize=Letter \
    -o pdftops-renderer-default=pdftocairo -E 2>&1); then
    echo "$out" >&2
    exit 1
fi
lpadmin -d "$queue"
# Queues on other paper, for the tests that print on them by name (QUEUE-SUFFIX): Letter,
# A4 and Legal with the driver's own area (the whole sheet), A4 with half an inch all round;
# Legal's driver says 600 dots per inch, the others keep the driver's 300. They share the
# default queue's device, so their jobs land in DIR/PDF too.
sed 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "36 36 559 806"|' "$ppd" >"$dir/a4-margins.ppd"
grep -q '^\*ImageableArea A4/A4: "36 36 559 806"' "$dir/a4-margins.ppd" || {
    echo "$ppd has no A4 imageable area to set" >&2
    exit 1
}
add_queue() {
    local name=$1 queue_ppd=$2
    shift 2
    if ! out=$(lpadmin -p "$queue-$name" -v "cups-pdf:/$queue" -P "$queue_ppd" \
        -o pdftops-renderer-default=pdftocairo "$@" -E 2>&1); then
        echo "$out" >&2
        exit 1
    fi
}
add_queue letter-full "$ppd" -o PageSize=Letter
add_queue a4 "$ppd" -o PageSize=A4
add_queue legal "$ppd" -o PageSize=Legal -o Resolution=600dpi
add_queue a4-margins "$dir/a4-margins.ppd" -o PageSize=A4
lpstat -d | grep -qF "$queue" || {
    echo "the queue $queue did not become the default printer" >&2
    exit 1
}
echo "private CUPS on $CUPS_SERVER, default printer $queue writing to $dir/PDF"
