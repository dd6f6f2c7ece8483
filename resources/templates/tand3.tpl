# The version-3 template tand3.tdt: the outlines of the shapes the import recognises in charts of
# the predecessor, found by their names. Names it shares with the default template come from the
# same symbol sources.
title       Tandril 3 Shapes
author      Tandril 4
version     1.0
description The shapes of charts drawn with Tandril 3, as their import makes them.
columns     8
symbol Process
symbol Decision/Sort
symbol Terminal
symbol Input/Output
symbol Document
symbol Predefined Process
symbol Manual Input
symbol Preparation
symbol Manual Operation
symbol Connector
symbol Offpage Connector 1
symbol Offpage Connector 2
symbol Offpage Connector 3
symbol Offpage Connector 4
symbol Delay 2
symbol Display Terminal 1
symbol Display Terminal 2
symbol Merge
symbol Extract
symbol Summing Junction
symbol Punched Card
symbol Punched Tape
symbol Transmittal Tape
symbol Magnetic Tape
symbol Magnetic Disk
symbol Magnetic Drum 1
symbol Magnetic Drum 2
symbol On Line Storage
symbol Keying
symbol Rounded Process
symbol Shadowed Process
symbol Dashed Process
symbol Rounded Org
symbol Sharp Org
symbol Comment 1
symbol Comment 2
symbol Lined Comment 1
symbol Lined Comment 2
symbol Transport 1
symbol Transport 2
symbol Transport 3
symbol Transport 4
symbol Circle
symbol Down Arrow
