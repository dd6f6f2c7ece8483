# The default template TANDCHT.TDT: the usual flowchart symbols, eight to a row.
title       Flowchart
author      Tandril 4
version     1.0
description The usual flowchart symbols: steps, decisions, data, storage, connectors, comments and arrows.
columns     8
symbol Process
symbol Decision
symbol Terminal
symbol Input/Output
symbol Document
symbol Multidocument
symbol Predefined Process
symbol Manual Input
symbol Preparation
symbol Manual Operation
symbol Connector
symbol Offpage Connector
symbol Delay
symbol Stored Data
symbol Display
symbol Merge
symbol Extract
symbol Collate
symbol Sort
symbol Summing Junction
symbol Or
symbol Punched Card
symbol Punched Tape
symbol Magnetic Tape
symbol Magnetic Disk
symbol Direct Access Storage
symbol Internal Storage
symbol Loop Limit
symbol Comment Left
symbol Comment Right
symbol Rounded Process
symbol Shadowed Process
symbol Dashed Process
symbol Right Arrow
symbol Left Arrow
symbol Up Arrow
symbol Down Arrow
symbol Circle
symbol Ellipse
symbol Offline Storage
