#!/bin/sh
# A help target of a test: a file whose name holds a blank.
