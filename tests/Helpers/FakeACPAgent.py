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
Options before the steps, as the first element:
  {"noRead": true}                  keep standard input unread
  {"answers": {method: answer or [answers, used in turn, the last one repeating]}}
      answer requests of these methods as they arrive, each on a thread of its own, with
      {"result": value} or {"error": value}, after waiting {"sleep": seconds} and after sending
      {"updates": [text, ...]} as agent message chunks of the request's session; {"silent": true}
      never answers. Each "$session" text in a result becomes a new session id.
Every line read, every answer sent ("answered METHOD") and every SIGTERM caught is appended to the
log, one per line. The end of standard input ends the agent, unless it ignores SIGTERM.
"""
import json
import os
import signal
import sys
import threading
import time

scenario = json.load(open(sys.argv[1]))
options = scenario[0] if scenario else {}
log = open(sys.argv[2], "a", buffering=1)
lines = []
ended = []
arrived = threading.Condition()
writing = threading.Lock()
answered = {}
sessions = []


def write(data):
    with writing:
        os.write(1, data)


def new_sessions(value):
    if value == "$session":
        sessions.append(True)
        return "session-%d" % len(sessions)
    if isinstance(value, dict):
        return {key: new_sessions(member) for key, member in value.items()}
    if isinstance(value, list):
        return [new_sessions(member) for member in value]
    return value


def answer(request, how, result):
    time.sleep(how.get("sleep", 0))
    session = (request.get("params") or {}).get("sessionId")
    for text in how.get("updates", []):
        update = {"sessionUpdate": "agent_message_chunk", "content": {"type": "text", "text": text}}
        notification = {"jsonrpc": "2.0", "method": "session/update", "params": {"sessionId": session, "update": update}}
        write((json.dumps(notification) + "\n").encode())
    if how.get("silent"):
        return
    message = {"jsonrpc": "2.0", "id": request["id"]}
    if "error" in how:
        message["error"] = how["error"]
    else:
        message["result"] = result
    with arrived:
        log.write("answered " + request["method"] + "\n")
    write((json.dumps(message) + "\n").encode())


def dispatch(line):
    try:
        request = json.loads(line)
    except ValueError:
        return
    ways = options.get("answers", {}).get(request.get("method"))
    if ways is None or "id" not in request:
        return
    if isinstance(ways, list):
        count = answered.get(request["method"], 0)
        answered[request["method"]] = count + 1
        ways = ways[min(count, len(ways) - 1)]
    # Session ids follow the order of the requests, not of the answers.
    result = new_sessions(ways.get("result"))
    threading.Thread(target=answer, args=(request, ways, result), daemon=True).start()


def reader():
    for line in sys.stdin.buffer:
        with arrived:
            lines.append(line.rstrip(b"\n"))
            log.write("read " + line.decode("utf-8", "replace"))
            arrived.notify_all()
        dispatch(line)
    with arrived:
        log.write("eof\n")
        ended.append(True)
        arrived.notify_all()
    if not ignoring_term:
        os._exit(0)


ignoring_term = []


def on_term(signum, frame):
    log.write("TERM %.3f\n" % time.monotonic())


if not options.get("noRead"):
    threading.Thread(target=reader, daemon=True).start()

expected = 0
for step in scenario:
    if "out" in step or "outHex" in step:
        data = step["out"].encode() if "out" in step else bytes.fromhex(step["outHex"])
        write(data)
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
        write((json.dumps(message) + "\n").encode())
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
