#!/usr/bin/env python3
"""A stand-in for an agent tool speaking the Agent Client Protocol, driven by a scenario file.

Usage: FakeACPAgent.py SCENARIO LOG. The scenario is a JSON list of steps run in order:
  {"out": text} / {"outHex": hex}   write to standard output and flush
  {"err": text, "times": n}         write the text n times (default once) to standard error
  {"sleep": seconds}
  {"read": n}                       wait until n more lines have been read, or the input ended
  {"reply": index, "message": obj}  write obj with "id" set to that of the index-th line read
  {"closeOut": true}                close standard output and keep running
  {"ignoreTerm": true}              log SIGTERM instead of dying of it
  {"exit": code}
Options before the steps, as the first element {"noRead": true}, keep standard input unread.
Every line read and every SIGTERM caught is appended to the log, one per line. The end of standard
input ends the agent, unless it ignores SIGTERM.
"""
import json
import os
import signal
import sys
import threading
import time

scenario = json.load(open(sys.argv[1]))
log = open(sys.argv[2], "a", buffering=1)
lines = []
ended = []
arrived = threading.Condition()


def reader():
    for line in sys.stdin.buffer:
        with arrived:
            lines.append(line.rstrip(b"\n"))
            log.write("read " + line.decode("utf-8", "replace"))
            arrived.notify_all()
    with arrived:
        log.write("eof\n")
        ended.append(True)
        arrived.notify_all()
    if not ignoring_term:
        os._exit(0)


ignoring_term = []


def on_term(signum, frame):
    log.write("TERM %.3f\n" % time.monotonic())


if not (scenario and scenario[0].get("noRead")):
    threading.Thread(target=reader, daemon=True).start()

expected = 0
for step in scenario:
    if "out" in step or "outHex" in step:
        data = step["out"].encode() if "out" in step else bytes.fromhex(step["outHex"])
        os.write(1, data)
    elif "err" in step:
        os.write(2, step["err"].encode() * step.get("times", 1))
    elif "sleep" in step:
        time.sleep(step["sleep"])
    elif "read" in step:
        expected += step["read"]
        with arrived:
            arrived.wait_for(lambda: len(lines) >= expected or ended, timeout=20)
    elif "reply" in step:
        message = dict(step["message"])
        message["id"] = json.loads(lines[step["reply"]])["id"]
        os.write(1, (json.dumps(message) + "\n").encode())
    elif step.get("closeOut"):
        os.close(1)
    elif step.get("ignoreTerm"):
        ignoring_term.append(True)
        signal.signal(signal.SIGTERM, on_term)
    elif "exit" in step:
        log.flush()
        os._exit(step["exit"])
# Runs on until stopped.
while True:
    time.sleep(1)
